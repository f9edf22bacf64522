// SPDX-License-Identifier: GPL-3.0-or-later
// SDL events as the window messages of the platform layer.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace kiv {

// What the translation needs to know about the window.
struct InputSpace {
  int panelWidth = 0;  // physical pixels
  int panelHeight = 0;
  int scale = 1;         // physical pixels per system-metric unit
  bool enabled = false;  // keys and pointer are dropped until the window is enabled
  // The clocks when the event is translated: the program's tick count and
  // SDL's, which stamps an event when its pump reads it.
  uint32_t tickNow = 0;
  uint32_t sdlNow = 0;
};

// The program's key for an SDL key, none for keys it does not use.
std::optional<Key> keyFor(SDL_Keycode key, uint16_t modifiers);
// The remote-control command of a media key, none for other keys.
std::optional<Command> mediaCommandFor(SDL_Keycode key);

class SdlInput {
 public:
  std::optional<Event> translate(const SDL_Event& event, const InputSpace& space);

 private:
  std::optional<Event> key(const SDL_KeyboardEvent& event);
  std::optional<Event> finger(const SDL_TouchFingerEvent& event, const InputSpace& space);
  std::optional<Event> mouse(const SDL_Event& event, const InputSpace& space);
  void noteSystemEvent(const SDL_SysWMmsg& message);
  static uint32_t mouseTime(std::optional<uint32_t> server, uint32_t stamp, const InputSpace& space);

  // The key each held key sent at key down, so that its key up matches
  // even when the modifiers changed in between.
  std::array<std::optional<Key>, SDL_NUM_SCANCODES> heldKeys_{};
  // One finger is the pointer; the others are ignored.
  bool fingerDown_ = false;
  SDL_TouchID touchId_ = 0;
  SDL_FingerID fingerId_ = 0;
  bool mouseDown_ = false;
  // SDL follows a window's close with a quit event; one close is enough.
  bool closeSent_ = false;
  // The X server's time of the button or motion SDL is about to report:
  // SDL's own stamp is when its pump got round to reading it.
  std::optional<uint32_t> xServerTime_;
};

}  // namespace kiv
