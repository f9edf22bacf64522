// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "graphics/draw.h"
#include "graphics/draw_test_support.h"

namespace kiv {
namespace {

// A 6 x 6 counting picture (pixel = index + 1) with 2-pixel edges, drawn
// into a 12 x 10 Surface of 0xFFFF: each case gives the source column and
// row every destination pixel must show, -1 where it stays untouched.
struct SliceCase {
  const char* name;
  int dstX, dstY, dstWidth, dstHeight;
  std::vector<int> columns;  // for destination x 0..11
  std::vector<int> rows;     // for destination y 0..9
};

TEST(NineSlice, EdgesKeepTheirSizeAndTheMiddleStretches) {
  const SliceCase cases[] = {
      // The corners' 2 pixels as they are, the 2 middle ones spread over 6.
      {"stretched",
       1,
       1,
       10,
       8,
       {-1, 0, 1, 2, 2, 2, 3, 3, 3, 4, 5, -1},
       {-1, 0, 1, 2, 2, 3, 3, 4, 5, -1}},
      // Too small for two whole edges: each keeps half of the destination.
      {"narrow",
       2,
       3,
       3,
       2,
       {-1, -1, 0, 2, 5, -1, -1, -1, -1, -1, -1, -1},
       {-1, -1, -1, 0, 5, -1, -1, -1, -1, -1}},
      // Cut at the Surface's top left and right: the rest lands where it would.
      {"clipped",
       -3,
       -2,
       16,
       8,
       {2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4},
       {2, 2, 3, 3, 4, 5, -1, -1, -1, -1}},
  };
  const Surface source = test::countingSurface(6, 6);
  for (const SliceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface frame = test::solidSurface(12, 10, 0xFFFF);
    ASSERT_EQ(blitNineSlice(frame, source, 0, 0, 6, 6, 2, c.dstX, c.dstY, c.dstWidth, c.dstHeight,
                            BlitCopy, AlphaOpaque),
              1);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool drawn = c.columns[x] >= 0 && c.rows[y] >= 0;
        const uint16_t want = drawn ? static_cast<uint16_t>(c.rows[y] * 6 + c.columns[x] + 1) : 0xFFFF;
        ASSERT_EQ(frame.pixels[y * 12 + x], want) << x << ", " << y;
      }
  }
}

TEST(NineSlice, AStretchedPictureHoldsWhatTheStretchingBlitDraws) {
  Surface source = test::countingSurface(6, 6);
  ASSERT_TRUE(sizeAlphaPlane(source));
  for (size_t i = 0; i < source.alpha.size(); ++i) source.alpha[i] = static_cast<uint8_t>(i % 33);
  Surface stretched, direct = test::solidSurface(9, 7, 0), drawn = test::solidSurface(9, 7, 0);
  ASSERT_EQ(stretchNineSlice(stretched, source, 1, 1, 5, 5, 2, 9, 7), 1);
  EXPECT_EQ(stretched.width, 9);
  EXPECT_TRUE(stretched.hasAlpha());
  blitNineSlice(direct, source, 1, 1, 5, 5, 2, 0, 0, 9, 7, BlitCopy, AlphaOpaque);
  blitNineSlice(drawn, stretched, 0, 0, 9, 7, 0, 0, 0, 9, 7, BlitCopy, AlphaOpaque);
  EXPECT_EQ(drawn.pixels, direct.pixels);
  EXPECT_EQ(stretchNineSlice(stretched, source, 2, 0, 5, 5, 2, 9, 7), 0) << "reaches past the source";
}

TEST(NineSlice, AFrameOfAStripAndItsAlphaAreHonoured) {
  // Two 2 x 2 frames side by side; the second one's left column transparent.
  Surface source = test::countingSurface(4, 2);
  ASSERT_TRUE(sizeAlphaPlane(source));
  const uint8_t alpha[] = {32, 32, 0, 32, 32, 32, 0, 32};
  std::copy(std::begin(alpha), std::end(alpha), source.alpha.begin());
  Surface frame = test::solidSurface(4, 2, 0xFFFF);
  blitNineSlice(frame, source, 2, 0, 2, 2, 0, 0, 0, 4, 2, BlitBlend, AlphaOpaque);
  const std::vector<uint16_t> want{0xFFFF, 0xFFFF, 4, 4, 0xFFFF, 0xFFFF, 8, 8};
  EXPECT_EQ(frame.pixels, want);
  // Nothing to draw into, or nothing to draw: 0.
  Surface empty;
  EXPECT_EQ(blitNineSlice(empty, source, 0, 0, 2, 2, 0, 0, 0, 2, 2, BlitCopy, AlphaOpaque), 0);
  EXPECT_EQ(blitNineSlice(frame, empty, 0, 0, 2, 2, 0, 0, 0, 2, 2, BlitCopy, AlphaOpaque), 0);
}

}  // namespace
}  // namespace kiv
