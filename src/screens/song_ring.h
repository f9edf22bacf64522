// SPDX-License-Identifier: GPL-3.0-or-later
// The song list's rows: a ring of at most ringRows pre-rendered labels that
// follows the scroll position, so a long list costs only the rows in view.
#pragma once

#include <functional>
#include <vector>

#include "context/screen_records.h"
#include "graphics/surface.h"

namespace kiv {

using RowRenderer = std::function<void(Surface& label, int row)>;

// Which row the window starts at for list offset o (pixels), and the
// offset left over within that row, for `songs` rows of height r.
struct SongWindow {
  int firstRow = 0;
  int offset = 0;
};
SongWindow songWindow(int o, int rowHeight, int songs, int ringCount);

// Forgets the rows held; the next move renders afresh.
void resetSongRing(SongRing& ring, int count);
// Makes the ring hold the rows from firstRow on, rendering only the rows
// that enter it (all of them after a jump of count rows or more).
void moveSongRing(SongRing& ring, int firstRow, const RowRenderer& render);

}  // namespace kiv
