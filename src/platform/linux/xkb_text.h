// SPDX-License-Identifier: GPL-3.0-or-later
// What keys type on a keyboard read without a desktop (libinput on a
// panel), for the song list's text search: the keyboard layout the
// XKB_DEFAULT_LAYOUT (and _VARIANT, _OPTIONS) variables name, else the
// system's default, with its modifiers and dead keys' levels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace kiv {

class XkbText {
 public:
  XkbText();
  ~XkbText();
  XkbText(const XkbText&) = delete;
  XkbText& operator=(const XkbText&) = delete;

  // Whether a layout could be compiled (the XKB data is installed).
  bool ready() const { return state_ != nullptr; }
  // Follows a key (a Linux KEY_* code) going down or up, modifiers
  // included; for a key going down, returns the text it types, empty for
  // keys that type nothing or only a control character.
  std::string key(uint32_t code, bool pressed);

 private:
  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace kiv
