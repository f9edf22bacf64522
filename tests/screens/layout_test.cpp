// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/chrome.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// Starts the program on a fixed panel and compares the computed bar, icon and row positions with
// literal pixels, so a change in the layout arithmetic shows up at once.
TEST(Layout, PositionsOfASmallPortraitScreen) {
  ScreenApp h(panel(240, 320, 1));
  h.startOn(h.dir.path());
  const LayoutPositions& p = h.app->lists.pos;
  EXPECT_EQ(p.barTop, 270);
  EXPECT_EQ(p.buttonTop, 276);
  EXPECT_EQ(p.creditY, 307);
  EXPECT_EQ(p.firstIconX, 218);
  EXPECT_EQ(p.batteryX, 221);
  EXPECT_EQ(h.app->lists.metrics.ringRows, 9);
  EXPECT_EQ(p.rightButtonX, 240 - h.app->skin.buttonFrameWidth - 10);
  h.quit();
}

// Touch positions stay in units of 240 x 320, so barTop is still 270, while row heights count
// panel pixels: 28 * 2 = 56.
TEST(Layout, HalfResolutionPanelKeepsTouchPositionsAndDoublesRows) {
  ScreenApp h(panel(480, 640, 2));
  h.startOn(h.dir.path());
  EXPECT_EQ(h.app->geometry.uiScale, 2);
  EXPECT_EQ(h.app->lists.pos.barTop, 270);
  EXPECT_EQ(h.app->lists.pos.scrollIndicatorX, 468);
  EXPECT_EQ(h.app->lists.metrics.listRowHeight, 56);
  EXPECT_EQ(h.app->lists.metrics.ringRows, 9);
  h.quit();
}

}  // namespace
}  // namespace kiv::test
