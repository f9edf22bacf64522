// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/song_ring.h"

namespace kiv {

// Maps a scroll offset to the rows in view and keeps a ring of labels in step with them. With rows
// of 50, offset -130 gives first row 2 and leftover -30. Past the last full window the row stays
// fixed and the leftover grows, as it does above the top. resetSongRing must set the count before
// moveSongRing fills the slots.
SongWindow songWindow(int o, int r, int songs, int n) {
  int hidden = songs - n;
  if (r <= 0 || n <= 0) return {0, o};
  if (o < -r * hidden) return {hidden, o + r * hidden};
  if (o <= 0) return {-o / r, o % r};
  return {0, o};
}

void resetSongRing(SongRing& ring, int count) {
  ring.count = count < 0 ? 0 : count;
  // Labels only grow in number; slots beyond count stay allocated but unused.
  if (static_cast<int>(ring.labels.size()) < ring.count) ring.labels.resize(ring.count);
  ring.firstRow = 0;
  ring.firstSlot = 0;
  ring.initialised = false;
}

void moveSongRing(SongRing& ring, int firstRow, const RowRenderer& render) {
  const int n = ring.count;
  if (n == 0) return;
  auto renderAll = [&](int from) {
    for (int i = 0; i < n; ++i) render(ring.labels[i], from + i);
    ring.firstRow = from;
    ring.firstSlot = 0;
  };
  if (!ring.initialised) {
    renderAll(0);
    ring.initialised = true;
  }
  int distance = firstRow - ring.firstRow;
  // A jump this long leaves no held row in view.
  if (distance >= n || distance <= -n) {
    renderAll(firstRow);
    return;
  }
  while (ring.firstRow < firstRow) {
    // The slot of the row leaving at the top takes the row entering below.
    render(ring.labels[ring.firstSlot], ring.firstRow + n);
    ring.firstSlot = (ring.firstSlot + 1) % n;
    ++ring.firstRow;
  }
  while (ring.firstRow > firstRow) {
    // Going up, the slot of the bottom row is taken over by the row entering at the top.
    ring.firstSlot = (ring.firstSlot + n - 1) % n;
    --ring.firstRow;
    render(ring.labels[ring.firstSlot], ring.firstRow);
  }
}

}  // namespace kiv
