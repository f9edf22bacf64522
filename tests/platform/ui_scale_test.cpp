// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "context/list_geometry.h"

namespace kiv {
namespace {

// Checks how a panel's pixels and density become a whole-number UI scale, and how its millimetres
// become a density. The first test feeds chooseUiScale() a table of panels, the second calls
// dpiFromMillimetres() directly; in both a density of 0 means unknown.
static_assert(DensityRowUnits == ListGeometry::RowHeight, "the 7 mm rule measures the list row");

// Pixels per inch of a panel of the given diagonal.
double diagonalDpi(int width, int height, double inches) { return std::hypot(width, height) / inches; }

// The density asks for the smallest scale at which a 28-unit row is at least 7 mm high. The
// 5.7-inch 720x1440 phone has about 282 dpi, so 7 mm are 77.8 pixels, and 77.8 / 28 = 2.78 gives
// 3. At 203.2 dpi, 56 pixels are exactly 7 mm and 2 is enough.
TEST(UiScale, ChosenFromTheDensityWithinWhatThePanelHolds) {
  struct Case {
    const char* panel;
    int width, height;
    double dpi;
    // A requested 0 leaves the choice to the panel, and so does the 5, which is out of range.
    int requested, scale;
  } cases[] = {
      {"240x320, size unknown", 240, 320, 0, 0, 1},
      {"480x640, size unknown", 480, 640, 0, 0, 2},
      {"480x320, size unknown: 2 above 320 wide", 480, 320, 0, 0, 2},
      {"720x1440, size unknown", 720, 1440, 0, 0, 2},
      {"720x1440 5.7-inch phone", 720, 1440, diagonalDpi(720, 1440, 5.7), 0, 3},
      {"1080x2160 6-inch phone", 1080, 2160, diagonalDpi(1080, 2160, 6), 0, 4},
      {"1440x2880 6-inch: no scale above 4", 1440, 2880, diagonalDpi(1440, 2880, 6), 0, 4},
      {"480x320 3.5-inch: 2 would cut the layout", 480, 320, diagonalDpi(480, 320, 3.5), 0, 1},
      {"800x480 7-inch", 800, 480, diagonalDpi(800, 480, 7), 0, 2},
      {"1024x600 7-inch", 1024, 600, diagonalDpi(1024, 600, 7), 0, 2},
      {"480x640 2.8-inch: 3 would cut the layout", 480, 640, diagonalDpi(480, 640, 2.8), 0, 2},
      {"desktop window at 96 dpi", 480, 640, 96, 0, 1},
      {"exactly 7 mm at scale 2 stays 2", 720, 1440, 2 * 28 * 25.4 / 7, 0, 2},
      {"just above it takes 3", 720, 1440, 2 * 28 * 25.4 / 7 + 0.5, 0, 3},
      {"a placeholder density is unknown", 720, 1440, 5000, 0, 2},
      {"so is a tiny one", 240, 320, 10, 0, 1},
      {"--scale 3 on a small panel", 240, 320, 0, 3, 3},
      {"--scale 1 over the density", 720, 1440, diagonalDpi(720, 1440, 5.7), 1, 1},
      {"--scale 4 over the cut", 480, 320, diagonalDpi(480, 320, 3.5), 4, 4},
      {"a scale out of range chooses", 720, 1440, diagonalDpi(720, 1440, 5.7), 5, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseUiScale(c.requested, {c.width, c.height, c.dpi}), c.scale) << c.panel;
}

TEST(UiScale, DensityFromMillimetres) {
  // A 5.7-inch 720x1440 panel, 64 x 129 mm: about 284 dpi along the diagonal.
  EXPECT_NEAR(dpiFromMillimetres(720, 1440, 64, 129), 284.0, 0.1);
  // 800 / 154 * 25.4 = 131.9, from the width alone.
  EXPECT_NEAR(dpiFromMillimetres(800, 480, 154, -1), 131.9, 0.1);  // one side known
  EXPECT_NEAR(dpiFromMillimetres(800, 480, 0, 86), 141.8, 0.1);
  // A framebuffer's "unknown" is 0 or -1 (its unsigned all-ones).
  EXPECT_EQ(dpiFromMillimetres(800, 480, 0, 0), 0);
  EXPECT_EQ(dpiFromMillimetres(800, 480, -1, -1), 0);
  // Without pixels there is no density, even with both sides known.
  EXPECT_EQ(dpiFromMillimetres(0, 0, 10, 10), 0);
}

}  // namespace
}  // namespace kiv
