// SPDX-License-Identifier: GPL-3.0-or-later
// The song list's text search (what the user types to find a song; the
// scan for music is the library's song search): whether its field shows,
// what was typed, the index it matches against and what the list held
// before it opened.
#pragma once

#include <memory>
#include <string>

#include "graphics/display.h"
#include "graphics/pixel.h"
#include "graphics/surface.h"
#include "library/song_finder.h"
#include "platform/platform.h"

namespace kiv {

// The program's own on-screen keyboard under the field, where the system
// has none: the screens' own record (find_keyboard.h), made and freed there.
struct FindKeyboard;
using FindKeyboardHolder = std::unique_ptr<FindKeyboard, void (*)(FindKeyboard*)>;

struct FindState {
  bool open = false;  // the heading is the field; the list shows the matches
  std::string text;   // as typed, UTF-8
  // Built from the root's songs when the field first opens on them.
  SongFinder finder;
  int savedOffset = 0;  // the whole list's scroll offset when the field opened
  Surface textLabel;    // `text` as drawn in the field
  Brush fieldBrush = makeBrush(rgb565(255, 255, 255));
  Brush caretBrush = makeBrush(rgb565(10, 10, 10));
  // Made when it is first shown.
  FindKeyboardHolder keyboard{nullptr, nullptr};
  // What the window was last asked to do with typed text.
  WindowHost::TextInput textInput = WindowHost::TextInput::Off;
};

}  // namespace kiv
