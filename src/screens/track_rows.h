// SPDX-License-Identifier: GPL-3.0-or-later
// The rows both track-list panels draw: the number, the title wrapped in
// its column, the time at the right, each placed in the row's upper half.
#pragma once

#include <string>

#include "graphics/surface.h"
#include "media/folder_cache.h"

namespace kiv {

struct App;

// How far above and below its y a row's texts can reach, in pixels: a
// title of two lines rises above its row and reaches into the row below.
struct RowReach {
  int above = 0, below = 0;
};
RowReach rowReach(const App& app);

struct TrackRowPen {
  App& app;
  Surface& panel;
  Surface text;  // scratch, reused row after row

  // The row of song `number` (1-based) starting at panel row y.
  void row(int number, const TrackRow& track, int y);
  // s at x in the row from y; maxHeight 0 keeps the whole text.
  void put(const std::string& s, int x, int y, uint32_t format, int boxWidth, int maxHeight);
};

}  // namespace kiv
