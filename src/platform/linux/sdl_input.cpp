// Implements: window close and quit, focus, display orientation changes,
// the keys the program uses as virtual-key codes (repeats as further key
// downs), media keys as remote-control commands, one finger or the left
// mouse button as the pointer in system-metric units.
// Leaves out: text input, other mouse buttons and the wheel, multi-touch
// gestures, keys the program has no use for.
#include "platform/linux/sdl_input.h"

#include <algorithm>

namespace kiv {

namespace {

constexpr uint32_t KeyTalk = 0x72;
constexpr uint32_t KeyEnd = 0x73;
constexpr uint32_t KeyVolumeUp = 0x75;
constexpr uint32_t KeyVolumeDown = 0x76;

Message pointerMessage(uint32_t id, int x, int y) { return {id, 0, pointLParam(x, y)}; }

int toUnits(float normalised, int panelSize, int scale) {
  int pixel = static_cast<int>(normalised * static_cast<float>(panelSize));
  return std::clamp(pixel, 0, std::max(panelSize - 1, 0)) / scale;
}

}  // namespace

uint32_t virtualKeyFor(SDL_Keycode key, uint16_t modifiers) {
  switch (key) {
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 0x0D;
    case SDLK_F1: return 0x70;
    case SDLK_F2: return 0x71;
    case SDLK_F3: return KeyTalk;
    case SDLK_q: return (modifiers & KMOD_CTRL) ? KeyTalk : 0;
    case SDLK_F4:
    case SDLK_ESCAPE: return KeyEnd;
    case SDLK_VOLUMEUP:
    case SDLK_F6:
    case SDLK_PLUS:
    case SDLK_KP_PLUS: return KeyVolumeUp;
    case SDLK_EQUALS: return (modifiers & KMOD_SHIFT) ? KeyVolumeUp : 0;
    case SDLK_VOLUMEDOWN:
    case SDLK_F7:
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return KeyVolumeDown;
    case SDLK_LGUI:
    case SDLK_RGUI: return 0x5C;
    case SDLK_F12: return 0xC3;
    default: return 0;
  }
}

uint32_t mediaCommandFor(SDL_Keycode key) {
  // SDL reports the Play/Pause key as AUDIOPLAY too.
  switch (key) {
    case SDLK_AUDIOPLAY: return 101;
    case SDLK_AUDIONEXT: return 102;
    case SDLK_AUDIOPREV: return 103;
    default: return 0;
  }
}

std::optional<Message> SdlInput::translate(const SDL_Event& event, const InputSpace& space) {
  bool afterClose = closeSent_;
  closeSent_ = false;
  switch (event.type) {
    case SDL_QUIT:
      if (afterClose) return std::nullopt;
      return Message{MsgClose, 0, 0};
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeSent_ = true;
          return Message{MsgClose, 0, 0};
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Message{MsgSetFocus, 0, 0};
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The program drops a press in progress; so does the pointer here,
          // or the first click after coming back would be taken for its end.
          fingerDown_ = mouseDown_ = false;
          return Message{MsgKillFocus, 0, 0};
        default: return std::nullopt;
      }
    case SDL_DISPLAYEVENT:
      if (event.display.event != SDL_DISPLAYEVENT_ORIENTATION) return std::nullopt;
      return Message{MsgSettingChange, SettingChangeDisplay, 0};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!space.enabled) return std::nullopt;
      return key(event.key);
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

std::optional<Message> SdlInput::key(const SDL_KeyboardEvent& event) {
  SDL_Scancode code = event.keysym.scancode;
  if (code < 0 || code >= SDL_NUM_SCANCODES) return std::nullopt;
  if (event.type == SDL_KEYUP) {
    uint32_t held = heldKeys_[code];
    heldKeys_[code] = 0;
    if (!held) return std::nullopt;
    return Message{MsgKeyUp, held, 0};
  }
  if (uint32_t command = mediaCommandFor(event.keysym.sym)) {
    if (event.repeat) return std::nullopt;
    return Message{MsgCommand, command, 0};
  }
  uint32_t vk = event.repeat && heldKeys_[code] ? heldKeys_[code]
                                                : virtualKeyFor(event.keysym.sym, event.keysym.mod);
  if (!vk) return std::nullopt;
  heldKeys_[code] = static_cast<uint8_t>(vk);
  return Message{MsgKeyDown, vk, 0};
}

std::optional<Message> SdlInput::finger(const SDL_TouchFingerEvent& event,
                                        const InputSpace& space) {
  bool ours = fingerDown_ && event.touchId == touchId_ && event.fingerId == fingerId_;
  int x = toUnits(event.x, space.panelWidth, space.scale);
  int y = toUnits(event.y, space.panelHeight, space.scale);
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (fingerDown_) return std::nullopt;
      fingerDown_ = true;
      touchId_ = event.touchId;
      fingerId_ = event.fingerId;
      return pointerMessage(MsgPointerDown, x, y);
    case SDL_FINGERMOTION:
      if (!ours) return std::nullopt;
      return pointerMessage(MsgPointerMove, x, y);
    default:
      if (!ours) return std::nullopt;
      fingerDown_ = false;
      return pointerMessage(MsgPointerUp, x, y);
  }
}

std::optional<Message> SdlInput::mouse(const SDL_Event& event, const InputSpace& space) {
  // Touches already arrive as finger events; SDL's mouse copies of them and
  // a mouse used while a finger is down would be a second pointer.
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
    return pointerMessage(MsgPointerMove, event.motion.x / space.scale,
                          event.motion.y / space.scale);
  }
  const SDL_MouseButtonEvent& button = event.button;
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
    return std::nullopt;
  int x = button.x / space.scale;
  int y = button.y / space.scale;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    if (fingerDown_ || mouseDown_) return std::nullopt;
    mouseDown_ = true;
    return pointerMessage(MsgPointerDown, x, y);
  }
  if (!mouseDown_) return std::nullopt;
  mouseDown_ = false;
  return pointerMessage(MsgPointerUp, x, y);
}

}  // namespace kiv
