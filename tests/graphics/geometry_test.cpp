// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/geometry.h"

#include <gtest/gtest.h>

#include "graphics/display_output_fakes.h"

namespace kiv {
namespace {

// Checks how start-up derives screen size, interface scale and touch space from a panel and the
// metrics a platform reports, and how rotation later changes them. A Started holds everything
// setupGeometry fills in; start() runs it once against fakes, and the tests then read the result
// or pass its geometry on to arrangeForRotation. The tests of arrangeForRotation and mapTouchPoint
// mostly build a bare Geometry by hand, setting just the sizes and rotations that the function
// reads.
struct Started {
  Geometry geometry;
  Display display;
  std::vector<std::string> log;
  int method = 0;
};

// Runs the whole start-up geometry on a panel of the output's size whose
// platform reports the given metrics and orientation.
void start(Started& s, int panelWidth, int panelHeight, int reportedWidth, int reportedHeight,
           int orientation = 0) {
  test::MetricsWindow window(reportedWidth, reportedHeight, rotationFromCode(orientation));
  test::FakeOutput output(panelWidth, panelHeight);
  std::string reason;
  // A failed ASSERT leaves only this helper, so the calling test would go on with a partly filled
  // Started.
  ASSERT_TRUE(setupGeometry(
      s.geometry, s.display, window, {&output, nullptr}, "", OutputChoice::Automatic, 6, 1,
      [&](const std::string& line) { s.log.push_back(line); }, s.method, reason))
      << reason;
  // The output is a local of this function; keeping the pointer would leave the display referring
  // to a destroyed object.
  s.display.output = nullptr;  // the fake ends here
}

TEST(SetupGeometry, ScaleAndTouchSpaceFollowWhatThePlatformReports) {
  struct Case {
    int panelW, panelH, reportedW, reportedH;
    int scale;
    bool half, fourThirds;
    int touchW, touchH;
  } cases[] = {
      {480, 640, 240, 320, 2, true, false, 240, 320},  // high-resolution panel
      {720, 1440, 240, 480, 3, true, false, 240, 480},
      {1080, 2160, 270, 540, 4, true, false, 270, 540},
      {1024, 600, 341, 200, 3, true, false, 341, 200},  // units round down
      {240, 320, 240, 320, 1, false, false, 240, 320},
      {480, 640, 480, 640, 1, false, false, 480, 640},  // reports the whole panel
      {640, 480, 480, 360, 1, false, true, 640, 480},   // 3/4 of the width
      {320, 320, 240, 240, 1, false, true, 320, 320},   // the square panel
      {320, 320, 320, 320, 1, false, false, 320, 320},
  };
  // A panel that is a whole multiple of the reported size gets that scale and keeps the reported
  // size as touch space: 720 / 240 gives 3. The 1024-wide panel still counts as 3 although 3 x 341
  // is 1023. A ratio of 4/3 leaves the scale at 1 and uses the panel size for touch.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.panelW) + "x" + std::to_string(c.panelH) + " reported " +
                 std::to_string(c.reportedW));
    Started s;
    start(s, c.panelW, c.panelH, c.reportedW, c.reportedH);
    const Geometry& g = s.geometry;
    EXPECT_EQ(g.screenWidth, c.panelW);
    EXPECT_EQ(g.screenHeight, c.panelH);
    EXPECT_EQ(g.uiScale, c.scale);
    EXPECT_EQ(g.halfResolutionSystem, c.half);
    EXPECT_EQ(g.touchScaleFourThirds, c.fourThirds);
    EXPECT_EQ(g.touchWidth, c.touchW);
    EXPECT_EQ(g.touchHeight, c.touchH);
  }
}

TEST(SetupGeometry, LogsTheSizesRotationAndMethodAndSetsTheThirds) {
  Started s;
  start(s, 480, 640, 240, 320);
  EXPECT_EQ(s.log, (std::vector<std::string>{"WM6.1 sysWidth=480 sysHeight=640 A=0 D=2"}));
  EXPECT_EQ(s.method, MethodWindow);
  // From the touch space, truncating.
  EXPECT_EQ(s.geometry.touchLeftThird, 80);
  EXPECT_EQ(s.geometry.touchRightThird, 160);
  EXPECT_EQ(s.geometry.touchTopThird, 106);
  // The lower bound is the height less one truncated third, 320 - 106 = 214; truncating two thirds
  // of 320 would give 213.
  EXPECT_EQ(s.geometry.touchBottomThird, 214);
}

TEST(SetupGeometry, LandscapeStartDrawsUprightAndTheFirstArrangementTurnsTheSizesBack) {
  Started s;
  start(s, 240, 320, 320, 240, 1);
  Geometry& g = s.geometry;
  EXPECT_EQ(g.drawRotation, Rotation::Upright);
  EXPECT_EQ(g.deviceRotation, Rotation::Left);
  EXPECT_EQ(g.layoutRotation, Rotation::Left);
  EXPECT_EQ(s.display.rotation, Rotation::Upright);
  EXPECT_EQ(g.screenWidth, 320);
  EXPECT_EQ(g.screenHeight, 240);
  EXPECT_EQ(s.log.at(0), "WM6.1 sysWidth=320 sysHeight=240 A=0 D=2");
  // Layout is still Left while drawing is Upright, so this first call swaps the sizes and then
  // records Upright as the layout.
  arrangeForRotation(g);
  EXPECT_EQ(g.screenWidth, 240);
  EXPECT_EQ(g.screenHeight, 320);
  EXPECT_EQ(g.touchWidth, 240);
  EXPECT_EQ(g.touchHeight, 320);
  EXPECT_EQ(g.layoutRotation, Rotation::Upright);
}

TEST(ArrangeForRotation, SwapsOnlyBetweenPortraitAndLandscape) {
  struct Case {
    int layout, draw;
    bool swapped;
  } cases[] = {{0, 1, true}, {0, 4, true}, {1, 0, true}, {1, 4, false}, {4, 1, false}, {0, 0, false}};
  // Codes 1 and 4 are both landscape, so going between them keeps the sizes, yet the layout
  // rotation must still be updated.
  for (const Case& c : cases) {
    Geometry g;
    g.screenWidth = 240, g.screenHeight = 320, g.touchWidth = 240, g.touchHeight = 320;
    g.layoutRotation = rotationFromCode(c.layout);
    g.drawRotation = rotationFromCode(c.draw);
    arrangeForRotation(g);
    EXPECT_EQ(g.screenWidth, c.swapped ? 320 : 240) << c.layout << "->" << c.draw;
    EXPECT_EQ(g.touchHeight, c.swapped ? 240 : 320) << c.layout << "->" << c.draw;
    EXPECT_EQ(rotationCode(g.layoutRotation), c.draw);
  }
}

TEST(MapTouchPoint, TurnsPointsFromTheDeviceRotationIntoTheDrawingOne) {
  struct Case {
    int device, draw;
    int x, y;
  } cases[] = {
      {0, 1, 300, 10},  // the tap at (10, 20) on a 320-wide touch space
      {0, 4, 20, 230},  {1, 0, 20, 230}, {1, 4, 310, 220}, {4, 0, 300, 10},
      {4, 1, 310, 220}, {0, 0, 10, 20},  {1, 1, 10, 20},   {2, 1, 10, 20},
  };
  // With a 320 x 240 touch space, 0 to 1 maps (10, 20) to (320 - 20, 10), and 0 to 4 maps it to
  // (20, 240 - 10). Between 1 and 4 both axes are mirrored, giving (310, 220). Equal rotations,
  // and device code 2, leave the point as it is.
  for (const Case& c : cases) {
    Geometry g;
    g.touchWidth = 320;
    g.touchHeight = 240;
    g.deviceRotation = rotationFromCode(c.device);
    g.drawRotation = rotationFromCode(c.draw);
    TouchPoint p = mapTouchPoint(g, 10, 20);
    EXPECT_EQ(p.x, c.x) << c.device << "/" << c.draw;
    EXPECT_EQ(p.y, c.y) << c.device << "/" << c.draw;
  }
}

TEST(MapTouchPoint, FourThirdsScalingComesFirst) {
  Geometry g;
  g.touchScaleFourThirds = true;
  g.touchWidth = g.touchHeight = 320;
  TouchPoint p = mapTouchPoint(g, 10, 239);
  // 10 x 4 / 3 truncates to 13 and 239 x 4 / 3 to 318.
  EXPECT_EQ(p.x, 13);
  EXPECT_EQ(p.y, 318);
  g.drawRotation = Rotation::Left;
  p = mapTouchPoint(g, 10, 239);
  // The turn mirrors the already scaled y. Turning first would mirror 239 instead, and 320 - 239 =
  // 81 scales to 108, far from the right place.
  EXPECT_EQ(p.x, 320 - 318);
  EXPECT_EQ(p.y, 13);
}

}  // namespace
}  // namespace kiv
