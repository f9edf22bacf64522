// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>

#include "graphics/draw.h"
#include "graphics/draw_test_support.h"
#include "graphics/span.h"

namespace kiv {
namespace {

using test::countingSurface;
using test::displayOf;
using test::physical;
using test::solidSurface;

// All 16 bits set: red 31, green 63 and blue 31, so rounding in any channel shows.
constexpr uint16_t White = 0xFFFF;
// Full red and blue without green; the tests plant it in pictures as the key colour.
constexpr uint16_t Magenta = 0xF81F;

TEST(Blend, PackedFormNotPerChannelRounding) {
  // (0x07E0F81F * 16) >> 5 masked and folded; a rounded average would give
  // red 16, not 15.
  EXPECT_EQ(blend565(White, 0x0000, 16), 0x7BEF);
  // The ends of the 0 to 32 scale return one colour exactly: 32 the first, 0 the second.
  EXPECT_EQ(blend565(0x1234, 0xABCD, 32), 0x1234);
  EXPECT_EQ(blend565(0x1234, 0xABCD, 0), 0xABCD);
  // Darkening scales the spread colour by level / 32, here 20 / 32, with the same mask and fold as
  // a blend.
  EXPECT_EQ(darken565(White, 20), fold565(((spread565(White) * 20) >> 5) & SpreadMask));
  // Full alpha must reach 32, or opaque pixels would let the background through. A plain shift by
  // 3 would give 31 for 255, and 0 for 7.
  EXPECT_EQ(alphaLevel(255), 32);
  EXPECT_EQ(alphaLevel(7), 1);
  EXPECT_EQ(alphaLevel(0), 0);
}

TEST(Span, FastLoopsMatchTheReference) {
  std::mt19937 rng(7);
  // 4242 matches none of the named modes, so the fallback for unknown modes is compared too.
  const uint32_t modes[] = {BlitCopy, BlitBlend, BlitKeyed, BlitKeyedAlpha, 4242};
  for (uint32_t mode : modes) {
    for (bool hasAlpha : {false, true}) {
      for (int level : {0, 1, 13, 16, 31, 32}) {
        // 67 is 64 + 3, so a loop working in blocks of 2 to 64 pixels is also left with a tail to
        // finish.
        const int n = 67;
        std::vector<uint16_t> src(n), a(n), b(n);
        std::vector<uint8_t> alpha(n);
        for (int i = 0; i < n; ++i) {
          // About a quarter of the pixels carry the key colour, so keyed spans mix skipped and
          // drawn pixels.
          src[i] = rng() % 4 == 0 ? Magenta : static_cast<uint16_t>(rng());
          alpha[i] = static_cast<uint8_t>(rng() % 33);
          // Both targets start out the same, so a pixel that only one loop touches shows as a
          // difference.
          a[i] = b[i] = static_cast<uint16_t>(rng());
        }
        const SpanRule rule = spanRule(mode, hasAlpha, Magenta, level);
        drawSpanReference(a.data(), 1, src.data(), alpha.data(), n, rule);
        drawSpan(b.data(), 1, src.data(), alpha.data(), n, rule);
        EXPECT_EQ(a, b) << "mode " << mode << " alpha " << hasAlpha << " level " << level;
      }
    }
  }
}

TEST(Blit, KeyedSkipsTheFirstPixelsColourAndCopiesTheRest) {
  Surface s = countingSurface(4, 2);
  // Pixel 0 sets the key, and pixel 5, at (1, 1) in a picture four wide, repeats it. The
  // background must therefore show through at view (1, 1) and (2, 2).
  s.pixels[0] = s.pixels[5] = Magenta;
  Display d = displayOf(8, 4);
  std::fill(d.backBuffer.begin(), d.backBuffer.end(), uint16_t{0x0101});
  // The arguments are target x and y, width and height, source x and y, mode and level. A width or
  // height of 0 takes the whole picture.
  EXPECT_EQ(blit(s, d, 1, 1, 0, 0, 0, 0, BlitKeyed, 32), 1);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint16_t p = s.pixels[y * 4 + x];
      EXPECT_EQ(physical(d, 1 + x, 1 + y), p == Magenta ? 0x0101 : p);
    }
}

TEST(Blit, AlphaPlaneIsHonouredInEveryMode) {
  Surface s = solidSurface(3, 1, White);
  sizeAlphaPlane(s);
  // One level per pixel: transparent, half and opaque. Even BlitCopy has to blend by them.
  s.alpha = {0, 16, 32};
  Display d = displayOf(3, 1);
  blit(s, d, 0, 0, 0, 0, 0, 0, BlitCopy, 32);
  EXPECT_EQ(physical(d, 0, 0), 0);
  EXPECT_EQ(physical(d, 1, 0), blend565(White, 0, 16));
  EXPECT_EQ(physical(d, 2, 0), White);
  // At global 16 the opaque pixel blends at 32 * 16 >> 5.
  std::fill(d.backBuffer.begin(), d.backBuffer.end(), uint16_t{0});
  blit(s, d, 0, 0, 0, 0, 0, 0, BlitBlend, 16);
  EXPECT_EQ(physical(d, 2, 0), blend565(White, 0, 16));
  // Pixel and global levels multiply: 16 * 16 >> 5 is 8.
  EXPECT_EQ(physical(d, 1, 0), blend565(White, 0, 8));
}

TEST(Blit, KeyedAlphaWithoutAPlaneAndUnknownModesDrawNothing) {
  Surface s = solidSurface(2, 2, White);
  Display d = displayOf(4, 4);
  // The result 1 says the call was carried out, not that any pixel changed; an unknown mode counts
  // as done as well.
  EXPECT_EQ(blit(s, d, 0, 0, 0, 0, 0, 0, BlitKeyedAlpha, 32), 1);
  EXPECT_EQ(blit(s, d, 0, 0, 0, 0, 0, 0, 77, 32), 1);
  for (uint16_t p : d.backBuffer) EXPECT_EQ(p, 0);
}

TEST(Blit, ClipsInOrder) {
  Surface s = countingSurface(4, 20);
  Display d = displayOf(10, 8);
  // Ten of the twenty rows lie above the view, rows 10 to 17 fill its eight, and 18 and 19 fall
  // off the end.
  EXPECT_EQ(blit(s, d, 2, -10, 0, 0, 0, 0, BlitCopy, 32), 1);
  // Source row 10 lands on view row 0, and rows run out at the view's end.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(physical(d, 2, y), s.pixels[(10 + y) * 4]);
  // Left of the view: the first columns are skipped in source and alpha.
  Display e = displayOf(10, 8);
  // Starting at -3, a picture four wide has only column 3 left, so view column 1 stays black.
  blit(s, e, -3, 0, 0, 1, 0, 0, BlitCopy, 32);
  EXPECT_EQ(physical(e, 0, 0), s.pixels[3]);
  EXPECT_EQ(physical(e, 1, 0), 0);
  // A sub-rectangle, and a source rectangle starting before the picture.
  Display f = displayOf(10, 8);
  // Two by two pixels from source (1, 3), which is index 13; the diagonal neighbour (2, 4) is
  // index 18.
  blit(s, f, 0, 0, 2, 2, 1, 3, BlitCopy, 32);
  EXPECT_EQ(physical(f, 0, 0), s.pixels[3 * 4 + 1]);
  EXPECT_EQ(physical(f, 1, 1), s.pixels[4 * 4 + 2]);
  EXPECT_EQ(physical(f, 2, 0), 0);
  Display g = displayOf(10, 8);
  // Source column -1 has no pixels, so view column 0 stays empty and the picture starts at column
  // 1; it does not slide left to fill the gap.
  blit(s, g, 0, 0, 3, 1, -1, 0, BlitCopy, 32);
  EXPECT_EQ(physical(g, 0, 0), 0);
  EXPECT_EQ(physical(g, 1, 0), s.pixels[0]);
  EXPECT_EQ(physical(g, 2, 0), s.pixels[1]);
  // Entirely to the right: nothing, still done.
  Display h = displayOf(10, 8);
  EXPECT_EQ(blit(s, h, 10, 0, 0, 0, 0, 0, BlitCopy, 32), 1);
  for (uint16_t p : h.backBuffer) EXPECT_EQ(p, 0);
  // An empty picture is the case that returns 0, unlike one clipped away entirely.
  EXPECT_EQ(blit(Surface{}, h, 0, 0, 0, 0, 0, 0, BlitCopy, 32), 0);
}

TEST(Blit, RotatedViewsLandOnTheTabledPhysicalPixels) {
  Surface dot = solidSurface(1, 1, White);
  // A quarter turn swaps the view's sides, and Left maps view (x, y) to panel (y, 319 - x), so the
  // view's origin is at the panel's bottom left.
  Display d = displayOf(240, 320, Rotation::Left);
  EXPECT_EQ(d.viewWidth, 320);
  EXPECT_EQ(d.viewHeight, 240);
  blit(dot, d, 0, 0, 0, 0, 0, 0, BlitCopy, 32);
  EXPECT_EQ(physical(d, 0, 319), White);
  blit(dot, d, 5, 7, 0, 0, 0, 0, BlitCopy, 32);  // (y, H - 1 - x)
  EXPECT_EQ(physical(d, 7, 314), White);
  Display e = displayOf(240, 320, Rotation::Right);
  blit(dot, e, 5, 7, 0, 0, 0, 0, BlitCopy, 32);  // (W - 1 - y, x)
  EXPECT_EQ(physical(e, 232, 5), White);
  // UpsideDown keeps the upright size and mapping here, so (5, 7) lands on (5, 7).
  Display f = displayOf(240, 320, Rotation::UpsideDown);
  EXPECT_EQ(f.viewWidth, 240);
  blit(dot, f, 5, 7, 0, 0, 0, 0, BlitCopy, 32);
  EXPECT_EQ(physical(f, 5, 7), White);
}

// A turned view must draw exactly what an upright one of the view's size
// draws, pixel for pixel through the view mapping, in every mode.
TEST(Blit, TurnedViewsDrawWhatAnUprightViewDraws) {
  std::mt19937 rng(3);
  Surface src = countingSurface(40, 300);
  for (auto& p : src.pixels) p = rng() % 5 == 0 ? Magenta : static_cast<uint16_t>(rng());
  // If the key is read from pixel 0, it then matches about a fifth of the picture, not just one
  // random colour.
  src.pixels[0] = Magenta;
  Surface withAlpha = src;
  sizeAlphaPlane(withAlpha);
  for (auto& a : withAlpha.alpha) a = static_cast<uint8_t>(rng() % 33);
  // Narrow and tall, so a turned view is 290 by 24 and the 40 by 300 picture overruns its height.
  const int W = 24, H = 290;  // physical panel
  for (Rotation rotation : {Rotation::Left, Rotation::Right})
    for (const Surface* s : {&src, &withAlpha})
      for (uint32_t mode : {BlitCopy, BlitBlend, BlitKeyed, BlitKeyedAlpha}) {
        Display turned = displayOf(W, H, rotation);
        Display upright = displayOf(turned.viewWidth, turned.viewHeight);
        for (int y = 0; y < upright.viewHeight; ++y)
          for (int x = 0; x < upright.viewWidth; ++x) {
            // Both views start with the same random background, so blends read equal pixels
            // beneath. The turned one is addressed through viewOrigin with steps in bytes, hence
            // the casts to uint8_t.
            const uint16_t p = static_cast<uint16_t>(rng());
            upright.backBuffer[y * upright.viewWidth + x] = p;
            *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(turned.viewOrigin) +
                                         x * turned.viewXStep + y * turned.viewYStep) = p;
          }
        for (Display* d : {&turned, &upright}) {
          // The first blit is cut at the top left and blends at 20. The second starts well to the
          // right of it at full level, and of its 280 rows only the 17 from view row 7 down are
          // visible.
          blit(*s, *d, -3, -5, 0, 0, 1, 2, mode, 20);
          blit(*s, *d, 200, 7, 30, 280, 4, 0, mode, 32);
        }
        for (int y = 0; y < upright.viewHeight; ++y)
          for (int x = 0; x < upright.viewWidth; ++x)
            ASSERT_EQ(*reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(turned.viewOrigin) +
                                                   x * turned.viewXStep + y * turned.viewYStep),
                      upright.backBuffer[y * upright.viewWidth + x])
                << "rotation " << rotationCode(rotation) << " mode " << mode << " at " << x << "," << y;
      }
}

TEST(Blit, LogicalFillCoversWhatALogicalBlitCovers) {
  const Brush brush = makeBrush(White);
  for (Rotation rotation : {Rotation::Upright, Rotation::Left, Rotation::Right}) {
    Display a = displayOf(24, 32, rotation);
    Display b = displayOf(24, 32, rotation);
    selectBrush(b, &brush);
    blit(solidSurface(5, 3, White), a, 4, 6, 0, 0, 0, 0, BlitCopy, 32);
    // The fill takes right and bottom edges, both exclusive: 4 + 5 = 9 and 6 + 3 = 9 match the
    // picture of five by three.
    fillRectLogical(b, a.viewWidth, a.viewHeight, 4, 6, 9, 9, 32, rotation);
    // Whole buffers are compared, so a pixel outside the rectangle would show as well.
    EXPECT_EQ(a.backBuffer, b.backBuffer) << "rotation " << rotationCode(rotation);
  }
}

TEST(Blit, DoubledWritesTwoByTwoBlocksInHalfUnits) {
  Surface s = countingSurface(2, 1);
  Display d = displayOf(8, 4);
  // Positions count in enlarged pixels: x = 1 at scale 2 is column 2. Columns 2 and 3 then show
  // the first pixel, 4 and 5 the second.
  blitEnlarged(s, d, 2, 1, 0, 0, 0, 0, 0, BlitCopy, 32);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(physical(d, 1, y), 0);
    EXPECT_EQ(physical(d, 2, y), 1);
    EXPECT_EQ(physical(d, 3, y), 1);
    EXPECT_EQ(physical(d, 4, y), 2);
    EXPECT_EQ(physical(d, 5, y), 2);
  }
  EXPECT_EQ(physical(d, 2, 2), 0);
  // The limit is half the view: a 200-wide source stops at column 8.
  Display e = displayOf(8, 4);
  blitEnlarged(countingSurface(200, 1), e, 2, 0, 1, 0, 0, 0, 0, BlitCopy, 32);
  // Four source pixels fill the eight columns, so the last column shows the fourth.
  EXPECT_EQ(physical(e, 7, 3), 4);
}

// A skin without strips for scales 3 and 4 still draws them, enlarged.
TEST(Blit, EnlargedByFourWritesFourByFourBlocksAndStopsAtWholeBlocks) {
  Surface s = countingSurface(3, 1);
  Display d = displayOf(10, 8);
  // Position y = 1 at scale 4 is row 4. Ten columns hold two whole blocks, so the third source
  // pixel is dropped.
  EXPECT_EQ(blitEnlarged(s, d, 4, 0, 1, 0, 0, 0, 0, BlitCopy, 32), 1);
  for (int y = 4; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(physical(d, x, y), x / 4 + 1) << x << "," << y;
  // Columns 8 and 9 are no whole block: left alone, as the rows above.
  EXPECT_EQ(physical(d, 8, 4), 0);
  EXPECT_EQ(physical(d, 3, 3), 0);
  // Scale 5 is refused with 0, and 4 is accepted.
  EXPECT_EQ(blitEnlarged(s, d, 5, 0, 0, 0, 0, 0, 0, BlitCopy, 32), 0);
}

TEST(Blit, OntoSurfaceKeysOnTheSourceRectanglesFirstPixel) {
  Surface dst = solidSurface(4, 2, 0x0101);
  sizeAlphaPlane(dst);
  std::fill(dst.alpha.begin(), dst.alpha.end(), uint8_t{5});
  Surface src = countingSurface(3, 2);
  // Index 4 is (1, 1) in a picture three wide. The rectangle starts at (1, 0), so that pixel and
  // not pixel 0 supplies the key.
  src.pixels[4] = src.pixels[1];  // same as (1, 0), the key
  Display d;
  // Without a display the call returns 0, although both surfaces are valid.
  EXPECT_EQ(blitOnto(dst, nullptr, src, 0, 0, 0, 0, 0, 0, BlitCopy, 32), 0);
  EXPECT_EQ(blitOnto(dst, &d, src, 0, 0, 2, 2, 1, 0, BlitKeyed, 32), 1);
  EXPECT_EQ(dst.pixels[0], 0x0101);  // key (1, 0)
  EXPECT_EQ(dst.pixels[1], src.pixels[2]);
  EXPECT_EQ(dst.pixels[4], 0x0101);  // key again at (1, 1)
  EXPECT_EQ(dst.pixels[5], src.pixels[5]);
  // Drawing onto a surface changes its colours only; the target's own alpha plane keeps its
  // values.
  for (uint8_t a : dst.alpha) EXPECT_EQ(a, 5);
}

}  // namespace
}  // namespace kiv
