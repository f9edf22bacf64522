// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/draw.h"
#include "graphics/draw_test_support.h"

namespace kiv {
namespace {

using test::countingSurface;
using test::solidSurface;

// Checks the surface transforms (copy, scale, warp, mirror and rotate) on small pictures by
// comparing result pixels with the source pixels they should sample. The helpers index row-major
// planes without a bounds check, so the size, and for alphaAt the presence of an alpha plane, has
// to be settled first. A transform returns 1 on success and 0 on refusal. Alpha runs from 0,
// transparent, to 32, opaque.
uint16_t at(const Surface& s, int x, int y) { return s.pixels[static_cast<size_t>(y) * s.width + x]; }
uint8_t alphaAt(const Surface& s, int x, int y) { return s.alpha[static_cast<size_t>(y) * s.width + x]; }

TEST(CopySurface, ExactCopyAndCrop) {
  Surface src = countingSurface(5, 4);
  sizeAlphaPlane(src);
  for (size_t i = 0; i < src.alpha.size(); ++i) src.alpha[i] = static_cast<uint8_t>(i % 33);
  Surface dst;
  ASSERT_EQ(copySurface(dst, src, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(dst.pixels, src.pixels);
  EXPECT_EQ(dst.alphaSize, 20u);
  // The height 9 is cut to the source's 4, not to the 2 rows left below offset y = 2, so the last
  // two destination rows lie past the source.
  ASSERT_EQ(copySurface(dst, src, 2, 9, 1, 2, 0), 1);
  EXPECT_EQ(dst.width, 2);
  EXPECT_EQ(dst.height, 4);
  EXPECT_EQ(at(dst, 0, 0), at(src, 1, 2));
  EXPECT_EQ(at(dst, 1, 1), at(src, 2, 3));
  // Destination (1, 1) plus offset (1, 2) is source (2, 3), and a source row is 5 wide: index 17.
  EXPECT_EQ(alphaAt(dst, 1, 1), src.alpha[3 * 5 + 2]);
  EXPECT_EQ(copySurface(dst, Surface{}, 0, 0, 0, 0, 0), 0);
}

TEST(CopySurface, CropPastTheRightEdgeReadsNothingOutside) {
  Surface src = countingSurface(4, 3);
  Surface dst;
  ASSERT_EQ(copySurface(dst, src, 4, 3, 2, 0, 0xAA), 1);
  // Checked on the last row, where a read past the right edge would also leave the pixel buffer:
  // index 2 * 4 + 4 = 12 of 12.
  EXPECT_EQ(at(dst, 0, 2), at(src, 2, 2));
  EXPECT_EQ(at(dst, 1, 2), at(src, 3, 2));
  EXPECT_EQ(at(dst, 2, 2), 0xAAAA);  // beyond the source: the fill
  EXPECT_EQ(dst.alphaSize, 0u);
}

TEST(ScaleSurface, FitsKeepingTheAspectRatio) {
  // 1000 x 1 shrunk by 100 would have height 0, so the height is held at 1; the 100 x 100 case
  // shows that fitting also enlarges.
  struct Case {
    int w, h, boxW, boxH, outW, outH;
  } cases[] = {{300, 150, 100, 100, 100, 50},
               {150, 300, 100, 100, 50, 100},
               {100, 100, 160, 160, 160, 160},
               {1000, 1, 10, 10, 10, 1}};
  for (const Case& c : cases) {
    Surface dst;
    ASSERT_EQ(scaleSurface(dst, solidSurface(c.w, c.h, 1), c.boxW, c.boxH, true), 1);
    EXPECT_EQ(dst.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(dst.height, c.outH) << c.w << "x" << c.h;
  }
}

// A band of a picture scaled to a tall height is those rows of the whole.
TEST(ScaleSurface, ABandOfRowsIsThoseRowsOfTheWholeScaledPicture) {
  Surface src = countingSurface(7, 5);
  sizeAlphaPlane(src);
  for (size_t i = 0; i < src.alpha.size(); ++i) src.alpha[i] = static_cast<uint8_t>(i % 33);
  Surface whole, band;
  ASSERT_EQ(scaleSurface(whole, src, 11, 97, false), 1);
  // Rows 90 to 96 end exactly at the height of 97; a start at 91 would need row 97.
  for (int first : {0, 40, 90}) {
    ASSERT_EQ(scaleSurfaceRows(band, src, 11, 97, first, 7), 1) << first;
    EXPECT_EQ(band.height, 7);
    const size_t from = static_cast<size_t>(first) * 11;
    EXPECT_TRUE(std::equal(band.pixels.begin(), band.pixels.begin() + 77, whole.pixels.begin() + from));
    EXPECT_TRUE(std::equal(band.alpha.begin(), band.alpha.begin() + 77, whole.alpha.begin() + from));
  }
  EXPECT_EQ(scaleSurfaceRows(band, src, 11, 97, 91, 7), 0);  // past the end
  EXPECT_FALSE(band.hasPixels());
}

TEST(ScaleSurface, SamplesNearestInFixedPoint) {
  Surface src = countingSurface(4, 3);
  sizeAlphaPlane(src);
  for (size_t i = 0; i < src.alpha.size(); ++i) src.alpha[i] = static_cast<uint8_t>(i);
  Surface dst;
  ASSERT_EQ(scaleSurface(dst, src, 3, 0, false), 1);
  ASSERT_EQ(dst.height, 3);
  // xStep = (4 << 8) / 3 = 341: columns 0, 1, 2.
  EXPECT_EQ(at(dst, 2, 1), at(src, 2, 1));
  // Both steps are 128, half a source pixel: x = 7 gives 896 >> 8 = 3, y = 5 gives 640 >> 8 = 2,
  // and 3 gives 1 on either axis.
  ASSERT_EQ(scaleSurface(dst, src, 8, 6, false), 1);
  EXPECT_EQ(at(dst, 7, 5), at(src, 3, 2));
  EXPECT_EQ(alphaAt(dst, 3, 3), src.alpha[1 * 4 + 1]);
  ASSERT_EQ(scaleSurface(dst, solidSurface(2, 2, 1), 1, 1, false), 1);
  EXPECT_EQ(dst.alphaSize, 0u);
}

TEST(WarpSurface, RectangleWithReflectionAndMask) {
  const int d = 6, c = 8;
  Surface src = countingSurface(d, c + 1);
  Surface dst;
  ASSERT_EQ(warpSurface(dst, src, 0, 0, d, 0, 0, c, d, c, 0, true, true), 1);
  // Rows 0 and c both count, so n is 9 and the 9 source rows map one to one. R is 4, which makes
  // the height 9 + 4 - 1 = 12.
  const int n = c + 1, R = n >> 1;
  EXPECT_EQ(dst.width, d);
  EXPECT_EQ(dst.height, n + R - 1);
  EXPECT_EQ(dst.alphaSize, static_cast<uint32_t>(d * (n + R - 1)));
  // Spans are d + 1 long, so source columns step by (d << 8) / (d + 1).
  for (int y = 0; y < n; ++y) EXPECT_EQ(at(dst, 0, y), at(src, 0, y));
  // The step is 1536 / 7 = 219, so column 5 samples 1095 >> 8 = 4, not the last source column.
  EXPECT_EQ(at(dst, d - 1, 0), at(src, ((d - 1) * ((d << 8) / (d + 1))) >> 8, 0));
  for (int k = 0; k <= R - 2; ++k)
    for (int x = 0; x < d; ++x) {
      EXPECT_EQ(at(dst, x, n + k), darken565(at(dst, x, n - 1 - k), 20));
      EXPECT_EQ(alphaAt(dst, x, n + k), 32);
    }
}

TEST(WarpSurface, WithoutMaskTheFillBecomesTheKey) {
  Surface dst;
  ASSERT_EQ(warpSurface(dst, countingSurface(4, 4), 0, 0, 4, 0, 0, 4, 4, 4, 0x1234, false, false), 1);
  EXPECT_EQ(dst.height, 4);
  EXPECT_EQ(dst.alphaSize, 0u);
  // The quad's corner lies on pixel 0, yet the fill is expected there rather than the picture.
  EXPECT_EQ(dst.pixels[0], 0x1234);
}

TEST(WarpSurface, PerspectiveColumnsAndTheirMirror) {
  // Vertical case: the right edge is shorter, as for a side cover.
  const int W = 10, Y = 20;
  Surface src = solidSurface(10, 10, 0xFFFF);
  Surface dst;
  ASSERT_EQ(warpSurface(dst, src, 0, 0, W, 4, 0, Y, W, Y - 4, 0, true, true), 1);
  const int n = Y + 1, R = n >> 1;
  EXPECT_EQ(dst.height, n + R - 1);
  EXPECT_EQ(alphaAt(dst, 0, 0), 32);
  EXPECT_EQ(alphaAt(dst, W - 1, 0), 0);  // above the shortened span
  EXPECT_EQ(at(dst, 0, Y), 0xFFFF);
  EXPECT_EQ(at(dst, 0, Y + 1), darken565(0xFFFF, 20));
  // Neither pair of opposite edges axis-parallel: refused, left 0 x 0.
  EXPECT_EQ(warpSurface(dst, src, 0, 0, 9, 1, 1, 9, 10, 10, 0, false, false), 0);
  EXPECT_EQ(dst.width, 0);
  EXPECT_EQ(dst.height, 0);
}

TEST(WarpSurface, CornersOutsideThePictureAreClipped) {
  Surface dst;
  // First level top and bottom edges with negative x, then upright sides with negative y. The last
  // quad has all corners at x = 0, so it has no width and is refused.
  EXPECT_EQ(warpSurface(dst, countingSurface(4, 4), -5, 0, 8, 0, -9, 6, 12, 6, 0, true, true), 1);
  EXPECT_EQ(warpSurface(dst, countingSurface(4, 4), 0, -5, 6, 2, 0, 9, 6, 4, 0, true, true), 1);
  EXPECT_EQ(warpSurface(dst, countingSurface(4, 4), 0, 0, 0, 3, 0, 5, 0, 8, 0, false, false), 0);
}

TEST(MakeReflection, BottomRowsUpsideDownAtTwentyThirtySeconds) {
  Surface src = countingSurface(3, 99);
  Surface dst;
  // Height 0 means a third of the source: 99 / 3 = 33 rows, so row 32 mirrors 98 - 32 = 66.
  ASSERT_EQ(makeReflection(dst, src, 0), 1);
  EXPECT_EQ(dst.width, 3);
  EXPECT_EQ(dst.height, 33);
  EXPECT_EQ(at(dst, 1, 0), at(src, 1, 98));
  EXPECT_EQ(at(dst, 1, 32), at(src, 1, 66));
  for (uint32_t i = 0; i < dst.alphaSize; ++i) EXPECT_EQ(dst.alpha[i], 20);
  // Without this count the loop above would pass on an empty alpha plane.
  EXPECT_EQ(dst.alphaSize, 99u);
  ASSERT_EQ(makeReflection(dst, src, 500), 1);
  EXPECT_EQ(dst.height, 99);
}

TEST(RotateSurface, QuarterTurnBoxAndTransparentOutside) {
  Surface src = countingSurface(4, 3);
  sizeAlphaPlane(src);
  std::fill(src.alpha.begin(), src.alpha.end(), uint8_t{32});
  Surface dst;
  ASSERT_EQ(rotateSurface(dst, src, 90, 0), 1);
  EXPECT_EQ(dst.width, 3);
  EXPECT_EQ(dst.height, 4);
  // Box x runs from -h: destination (x, y) samples source (y, h - x).
  EXPECT_EQ(at(dst, 1, 2), at(src, 2, 2));
  EXPECT_EQ(alphaAt(dst, 1, 2), 32);
  EXPECT_EQ(alphaAt(dst, 0, 2), 0);  // sample (2, 3) is outside
  ASSERT_EQ(rotateSurface(dst, src, 45, 0xFF), 1);
  EXPECT_EQ(dst.pixels[0], 0xFFFF);
  EXPECT_EQ(dst.alpha[0], 0);
}

}  // namespace
}  // namespace kiv
