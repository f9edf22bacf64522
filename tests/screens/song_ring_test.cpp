// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/song_ring.h"

namespace kiv {
namespace {

struct Renders {
  std::vector<int> rows;
  RowRenderer renderer() {
    return [this](Surface& label, int row) {
      rows.push_back(row);
      label.width = row;  // which row a slot holds, for the checks below
    };
  }
};

// The rows the ring's slots hold, in window order.
std::vector<int> window(const SongRing& ring) {
  std::vector<int> rows;
  for (int i = 0; i < ring.count; ++i)
    rows.push_back(ring.labels[(ring.firstSlot + i) % ring.count].width);
  return rows;
}

TEST(SongRing, FiveSongsHoldFiveLabelsAndScrollingRendersNothingNew) {
  SongRing ring;
  resetSongRing(ring, 5);
  Renders r;
  for (int o : {0, -20, -45, 30, -200}) {
    SongWindow w = songWindow(o, 28, 5, ring.count);
    EXPECT_EQ(w.firstRow, 0);
    moveSongRing(ring, w.firstRow, r.renderer());
  }
  EXPECT_EQ(r.rows, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SongRing, OneRowOfScrollRendersOneLabelAndALongJumpRendersAll) {
  SongRing ring;
  resetSongRing(ring, 9);
  Renders r;
  moveSongRing(ring, 0, r.renderer());
  r.rows.clear();
  moveSongRing(ring, 1, r.renderer());
  EXPECT_EQ(r.rows, (std::vector<int>{9}));
  moveSongRing(ring, 3, r.renderer());
  moveSongRing(ring, 2, r.renderer());
  EXPECT_EQ(window(ring), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  r.rows.clear();
  moveSongRing(ring, 40, r.renderer());
  EXPECT_EQ(r.rows.size(), 9u);
  EXPECT_EQ(window(ring), (std::vector<int>{40, 41, 42, 43, 44, 45, 46, 47, 48}));
}

TEST(SongRing, WindowPositions) {
  struct Case {
    int o, songs, firstRow, offset;
  } cases[] = {
      {-45, 100, 1, -17},  // the drawing starts at -17 + 48
      {0, 100, 0, 0},
      {30, 100, 0, 30},        // pulled down past the top
      {-2900, 100, 91, -352},  // past the end: the last nine rows
  };
  for (const Case& c : cases) {
    SongWindow w = songWindow(c.o, 28, c.songs, 9);
    EXPECT_EQ(w.firstRow, c.firstRow) << c.o;
    EXPECT_EQ(w.offset, c.offset) << c.o;
  }
}

}  // namespace
}  // namespace kiv
