// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include "graphics/draw_test_support.h"

namespace kiv {
namespace {

using test::countingSurface;

// Fills a Surface's pixel and alpha buffers, then checks that resetSurface keeps the pixel
// capacity when its flag is false and releases both buffers when it is true.
TEST(ResetSurface, FreesTheBuffersOnlyWhenAsked) {
  Surface s = countingSurface(64, 64);
  sizeAlphaPlane(s);
  resetSurface(s, false);
  EXPECT_GT(s.pixels.capacity(), 0u);
  s = countingSurface(64, 64);
  sizeAlphaPlane(s);
  resetSurface(s, true);
  EXPECT_EQ(s.pixels.capacity(), 0u);
  EXPECT_EQ(s.alpha.capacity(), 0u);
  EXPECT_FALSE(s.hasPixels());
}

}  // namespace
}  // namespace kiv
