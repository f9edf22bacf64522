// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the text of key presses under an XKB layout, with Shift,
// AltGr, Caps Lock and the other modifiers the layout defines.
// Leaves out: compose sequences and dead keys (they type nothing here),
// input methods, the layout's LEDs.
#include "platform/linux/xkb_text.h"

#include <xkbcommon/xkbcommon.h>

namespace kiv {

namespace {

// Linux key codes are XKB's less 8, the X server's historic offset.
constexpr uint32_t XkbCodeOffset = 8;

}  // namespace

XkbText::XkbText() {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!context_) return;
  // Empty names take XKB_DEFAULT_* from the environment, else the defaults.
  xkb_rule_names names{};
  keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (keymap_) state_ = xkb_state_new(keymap_);
}

XkbText::~XkbText() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

std::string XkbText::key(uint32_t code, bool pressed) {
  if (!state_) return {};
  const xkb_keycode_t key = code + XkbCodeOffset;
  std::string text;
  if (pressed) {
    char utf8[64];
    const int size = xkb_state_key_get_utf8(state_, key, utf8, sizeof utf8);
    if (size > 0 && static_cast<size_t>(size) < sizeof utf8) text.assign(utf8, size);
    // Ctrl with a letter gives a control character: a command, not text.
    if (!text.empty() && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F)) text.clear();
  }
  xkb_state_update_key(state_, key, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
  return text;
}

}  // namespace kiv
