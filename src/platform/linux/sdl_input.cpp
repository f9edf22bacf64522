// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: window close and quit, focus, the keys the program uses,
// typed text
// (repeats as further key downs), media keys as remote-control commands, one
// finger or the left mouse button as the pointer in system-metric units.
// Leaves out: display orientation (the desktop turns a window's picture),
// other mouse buttons and the wheel, multi-touch gestures, keys
// the program has no use for.
#include "platform/linux/sdl_input.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <utility>

namespace kiv {

namespace {

// An X server on this machine stamps its events with the monotonic clock,
// as the program's tick count is; a time outside the last ten seconds comes
// from another clock (a remote server) and is not used.
constexpr uint32_t XServerTimeReach = 10000;

// SDL's stamp on the program's clock.
uint32_t sdlTime(uint32_t stamp, const InputSpace& space) {
  return space.tickNow - (space.sdlNow - stamp);
}

int toUnits(float normalised, int panelSize, int scale) {
  int pixel = static_cast<int>(normalised * static_cast<float>(panelSize));
  return std::clamp(pixel, 0, std::max(panelSize - 1, 0)) / scale;
}

}  // namespace

std::optional<Key> keyFor(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_UP: return Key::Up;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_DOWN: return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F3: return Key::Talk;
    case SDLK_q: return (modifiers & KMOD_CTRL) ? std::optional(Key::Talk) : std::nullopt;
    case SDLK_F4:
    case SDLK_ESCAPE: return Key::End;
    case SDLK_VOLUMEUP:
    case SDLK_F6:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return Key::VolumeUp;
    case SDLK_EQUALS: return (modifiers & KMOD_SHIFT) ? std::optional(Key::VolumeUp) : std::nullopt;
    case SDLK_VOLUMEDOWN:
    case SDLK_F7:
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::VolumeDown;
    case SDLK_LGUI:
    case SDLK_RGUI: return Key::System2;
    case SDLK_F12: return Key::App3;
    default: return std::nullopt;
  }
}

std::optional<Command> mediaCommandFor(SDL_Keycode key) {
  // SDL reports the Play/Pause key as AUDIOPLAY too.
  switch (key) {
    case SDLK_AUDIOPLAY: return Command::RemotePlayPause;
    case SDLK_AUDIONEXT: return Command::RemoteNext;
    case SDLK_AUDIOPREV: return Command::RemotePrevious;
    default: return std::nullopt;
  }
}

std::optional<Event> SdlInput::translate(const SDL_Event& event, const InputSpace& space) {
  bool afterClose = closeSent_;
  closeSent_ = false;
  switch (event.type) {
    case SDL_SYSWMEVENT:
      if (event.syswm.msg) noteSystemEvent(*event.syswm.msg);
      return std::nullopt;
    case SDL_QUIT:
      if (afterClose) return std::nullopt;
      return CloseEvent{};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeSent_ = true; return CloseEvent{};
        case SDL_WINDOWEVENT_FOCUS_GAINED: return FocusEvent{true};
        // The host has taken the new size by now: a drag's many come as the latest.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return ResizeEvent{space.panelWidth, space.panelHeight};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The program drops a press in progress; so does the pointer here,
          // or the first click after coming back would be taken for its end.
          fingerDown_ = mouseDown_ = false;
          return FocusEvent{false};
        default: return std::nullopt;
      }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!space.enabled) return std::nullopt;
      return key(event.key);
    case SDL_TEXTINPUT:
      if (!space.enabled || event.text.text[0] == 0) return std::nullopt;
      return TextEvent{event.text.text};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (!space.enabled) return std::nullopt;
      return finger(event.tfinger, space);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      if (!space.enabled) return std::nullopt;
      return mouse(event, space);
    default: return std::nullopt;
  }
}

std::optional<Event> SdlInput::key(const SDL_KeyboardEvent& event) {
  SDL_Scancode code = event.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return std::nullopt;
  if (event.type == SDL_KEYUP) {
    std::optional<Key> held = heldKeys_[code];
    heldKeys_[code].reset();
    if (!held) return std::nullopt;
    return KeyEvent{*held, false};
  }
  if (std::optional<Command> command = mediaCommandFor(event.keysym.sym)) {
    if (event.repeat) return std::nullopt;
    return CommandEvent{*command, 0};
  }
  std::optional<Key> key =
      event.repeat && heldKeys_[code] ? heldKeys_[code] : keyFor(event.keysym.sym, event.keysym.mod);
  if (!key) return std::nullopt;
  heldKeys_[code] = key;
  return KeyEvent{*key, true};
}

std::optional<Event> SdlInput::finger(const SDL_TouchFingerEvent& event, const InputSpace& space) {
  bool ours = fingerDown_ && event.touchId == touchId_ && event.fingerId == fingerId_;
  int x = toUnits(event.x, space.panelWidth, space.scale);
  int y = toUnits(event.y, space.panelHeight, space.scale);
  uint32_t time = sdlTime(event.timestamp, space);
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (fingerDown_) return std::nullopt;
      fingerDown_ = true;
      touchId_ = event.touchId;
      fingerId_ = event.fingerId;
      return PointerEvent{PointerPhase::Down, x, y, time};
    case SDL_FINGERMOTION:
      if (!ours) return std::nullopt;
      return PointerEvent{PointerPhase::Move, x, y, time};
    default:
      if (!ours) return std::nullopt;
      fingerDown_ = false;
      return PointerEvent{PointerPhase::Up, x, y, time};
  }
}

std::optional<Event> SdlInput::mouse(const SDL_Event& event, const InputSpace& space) {
  std::optional<uint32_t> server = std::exchange(xServerTime_, std::nullopt);
  // Touches already arrive as finger events; SDL's mouse copies of them and
  // a mouse used while a finger is down would be a second pointer.
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
    return PointerEvent{PointerPhase::Move, event.motion.x / space.scale, event.motion.y / space.scale,
                        mouseTime(server, event.motion.timestamp, space)};
  }
  const SDL_MouseButtonEvent& button = event.button;
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
  int x = button.x / space.scale;
  int y = button.y / space.scale;
  uint32_t time = mouseTime(server, button.timestamp, space);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (fingerDown_ || mouseDown_) return std::nullopt;
    mouseDown_ = true;
    return PointerEvent{PointerPhase::Down, x, y, time};
  }
  if (!mouseDown_) return std::nullopt;
  mouseDown_ = false;
  return PointerEvent{PointerPhase::Up, x, y, time};
}

void SdlInput::noteSystemEvent(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = message.msg.x11.event;
  if (e.type == ButtonPress || e.type == ButtonRelease)
    xServerTime_ = e.xbutton.time;
  else if (e.type == MotionNotify)
    xServerTime_ = e.xmotion.time;
}

uint32_t SdlInput::mouseTime(std::optional<uint32_t> server, uint32_t stamp, const InputSpace& space) {
  if (server && space.tickNow - *server <= XServerTimeReach) return *server;
  return sdlTime(stamp, space);
}

}  // namespace kiv
