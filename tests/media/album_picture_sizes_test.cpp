// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_picture_sizes.h"

#include <gtest/gtest.h>

using namespace kiv;

// Checks picture sizes against screen size, scale and the full-size flag; in these rows the cover
// is the side less 58 times the scale, as in 420 - 116 = 304.
TEST(AlbumPictureSizes, FollowTheScreen) {
  struct Case {
    int w, h, u;
    uint8_t full;
    int side, cover, small;
    uint8_t fullAfter;
  } cases[] = {
      {320, 240, 1, 0, 210, 152, 33, 0},
      {320, 240, 1, 1, 240, 182, 33, 1},
      {240, 240, 1, 1, 210, 152, 33, 0},
      {480, 640, 2, 0, 420, 304, 66, 0},
      {720, 1440, 3, 0, 720, 546, 99, 0},
      {960, 1280, 4, 0, 840, 608, 132, 0},  // clear of the bars at scale 4
  };
  for (const Case& c : cases) {
    // The call can change the flag, so each case passes a copy; 240 x 240 turns 1 into 0.
    uint8_t full = c.full;
    AlbumPictureSizes s = albumPictureSizes(c.w, c.h, c.u, full);
    EXPECT_EQ(s.albumPictureSide, c.side) << c.w << "x" << c.h;
    EXPECT_EQ(s.coverSide, c.cover) << c.w << "x" << c.h;
    EXPECT_EQ(s.smallPictureSide, c.small);
    EXPECT_EQ(full, c.fullAfter);
  }
}
