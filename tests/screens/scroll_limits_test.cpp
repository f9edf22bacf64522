// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/scroll_limits.h"

#include <gtest/gtest.h>

#include "graphics/geometry.h"
#include "context/list_geometry.h"

namespace kiv {
namespace {

// Heights are in screen pixels; the touch height stays at 320 even where the scale doubles the
// screen to 640.
Geometry screen(int screenHeight, int touchHeight, int scale) {
  Geometry g;
  g.screenHeight = screenHeight;
  g.touchHeight = touchHeight;
  g.uiScale = scale;
  return g;
}

TEST(ScrollLimitsTable, MatchesTheListFormula) {
  const Geometry small = screen(320, 320, 1), large = screen(640, 320, 2);
  constexpr int r = ListGeometry::RowHeight;
  struct Case {
    // Row height is in screen pixels, so scale 2 passes 2 * r, while the expected offsets are
    // already divided by the scale: 8 rows give -64 at either scale.
    int rows, rowHeight, extra;
    Geometry g;
    // In the scrolling cases minOffset lies 80 below lowest; a list that fits has all four at
    // zero.
    ScrollLimits expected;
  } cases[] = {
      {7, r, 0, small, {0, 0, 0, 0}},               // fits: 7 < 320/28 - 3
      {8, r, 0, small, {-64, -144, 80, 711}},       // (160 - 224) / 1; 320*320 / 144
      {8, r, 5, small, {-69, -149, 80, 687}},       // album list margin
      {8, 2 * r, 0, large, {-64, -144, 80, 2844}},  // (320 - 448) / 2
      {9, 2 * r, 0, large, {-92, -172, 80, 2381}},  // -184 / 2 truncates toward zero
      {100000, 2 * r, 0, large, {-2799840, -2799920, 80, 0}},
  };
  for (const Case& c : cases) {
    ScrollLimits got = scrollLimits(c.rows, c.rowHeight, c.extra, c.g);
    EXPECT_EQ(got.lowest, c.expected.lowest) << c.rows;
    EXPECT_EQ(got.minOffset, c.expected.minOffset) << c.rows;
    EXPECT_EQ(got.maxOffset, c.expected.maxOffset) << c.rows;
    // Integer division by -minOffset: 320 * 320 / 149 gives 687, and 100000 rows bring 640 * 640 /
    // 2799920 down to 0.
    EXPECT_EQ(got.thumbLength, c.expected.thumbLength) << c.rows;
  }
}

}  // namespace
}  // namespace kiv
