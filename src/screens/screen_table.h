// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen does with a finger and a frame. Each screen defines its
// own table in its own file; the dispatchers look it up by the view that
// shows and ask it, instead of asking the view in every function.
#pragma once

#include <cstdint>

#include "context/list_screens.h"
#include "context/pointer_state.h"

namespace kiv {

struct App;

struct ScreenEntry {
  void (*press)(App& app, int x, int y);
  // After the pointer tracking has updated the drag record and scrolled
  // the list; near: the finger is still close to the press.
  void (*move)(App& app, int x, int y, bool near);
  void (*release)(App& app, int x, int y);
  // The frame into the back buffer.
  void (*compose)(App& app);
  // The frame timer's motion step.
  void (*glideStep)(App& app);
  // The list a drag scrolls, or none.
  ScrollList* (*scrollList)(App& app);
  // With no list to scroll, a release after a rest this long drops the
  // side motion; 0: the screen keeps none.
  uint32_t sideRestLimitMs;
  // An overscrolled list springs back over the touch height instead of
  // the screen's: it is drawn turned on a landscape screen.
  bool springsOverTouchHeight;
};

extern const ScreenEntry FolderViewEntry, SongListEntry, PlayerEntry, AlbumFlowEntry;

const ScreenEntry& screenFor(ViewMode view);

}  // namespace kiv
