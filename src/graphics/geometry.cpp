// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/geometry.h"

#include <cstdio>
#include <utility>

#include "platform/ui_scale.h"

namespace kiv {

namespace {

void setTouchThirds(Geometry& g) {
  // The remainder goes to the middle band, keeping the outer two equal: a width of 320 splits at
  // 106 and 214.
  g.touchLeftThird = g.touchWidth / 3;
  g.touchRightThird = g.touchWidth - g.touchWidth / 3;
  g.touchTopThird = g.touchHeight / 3;
  g.touchBottomThird = g.touchHeight - g.touchHeight / 3;
}

// The UI scale whose units the metrics are in, when they are not the panel's
// own pixels: 0 when they are.
int metricsScale(int screenWidth, int reportedWidth) {
  // The division drops the remainder, as the comparison must allow for; a 480-pixel screen
  // reported as 160 wide gives 3.
  for (int scale = 2; scale <= MaxUiScale; ++scale)
    if (reportedWidth == screenWidth / scale) return scale;
  return 0;
}

}  // namespace

Rotation queryDisplayRotation(const WindowHost& window) { return window.displayOrientation(); }

void beginGeometry(Geometry& g, const WindowHost& window) {
  ScreenMetrics metrics = window.screenMetrics();
  g.touchWidth = metrics.width;
  g.touchHeight = metrics.height;
  // drawRotation takes the device's value only for now: finishGeometry reads it to see whether the
  // panel lies in landscape.
  g.deviceRotation = g.layoutRotation = g.drawRotation = queryDisplayRotation(window);
}

void finishGeometry(Geometry& g, Display& display, int method, int platformMajor, int platformMinor,
                    const LogLine& log) {
  g.screenWidth = display.physWidth;
  g.screenHeight = display.physHeight;
  // Drawing always starts upright on the panel; layoutRotation keeps the
  // device's, so the first layout recomputation turns the sizes back.
  if (isLandscape(g.drawRotation)) {
    // A 640x480 landscape panel becomes a 480x640 layout here. With layoutRotation still
    // landscape, arrangeForRotation sees the difference and swaps back once.
    g.drawRotation = Rotation::Upright;
    g.screenWidth = display.physHeight;
    g.screenHeight = display.physWidth;
  }
  setRotation(display, g.drawRotation);

  char line[128];
  std::snprintf(line, sizeof line, "WM%d.%d sysWidth=%d sysHeight=%d A=%d D=%d", platformMajor,
                platformMinor, g.screenWidth, g.screenHeight, rotationCode(g.drawRotation), method);
  if (log) log(line);

  // Kept aside because the branches below overwrite touchWidth, and compared with screenWidth
  // after any swap above.
  int reportedWidth = g.touchWidth;
  g.uiScale = 1;
  g.halfResolutionSystem = false;
  g.touchScaleFourThirds = false;
  // Narrow screens are settled first, so the ratio tests below never apply to them; only 320x320
  // reported as 240 wide gets the 4/3 factor.
  if (g.screenWidth <= 320) {
    g.touchScaleFourThirds = g.screenWidth == 320 && g.screenHeight == 320 && reportedWidth == 240;
    g.touchWidth = g.screenWidth;
    g.touchHeight = g.screenHeight;
  } else if (reportedWidth == g.screenWidth / 4 * 3) {
    // For example 480 reported as 360. mapTouchPoint enlarges the points, so the touch space takes
    // the full screen size.
    g.touchScaleFourThirds = true;
    g.touchWidth = g.screenWidth;
    g.touchHeight = g.screenHeight;
  } else if (int scale = metricsScale(g.screenWidth, reportedWidth)) {
    // touchWidth and touchHeight keep the reported metrics here, since touch points are not
    // enlarged in this case.
    g.halfResolutionSystem = true;
    g.uiScale = scale;
  } else {
    g.touchWidth = g.screenWidth;
    g.touchHeight = g.screenHeight;
  }
  setTouchThirds(g);
}

bool setupGeometry(Geometry& g, Display& display, const WindowHost& window,
                   const DisplayOutputs& outputs, const std::string& deviceModel, OutputChoice choice,
                   int platformMajor, int platformMinor, const LogLine& log, int& method,
                   std::string& reason) {
  // This must come first: finishGeometry works from the reported touch size and rotation stored
  // here. If opening fails, only these values have been set.
  beginGeometry(g, window);
  method = MethodWindow;
  if (!openDisplay(display, window, outputs, method, deviceModel, choice, reason)) return false;
  finishGeometry(g, display, method, platformMajor, platformMinor, log);
  return true;
}

void resizeGeometry(Geometry& g, const Display& display) {
  g.screenWidth = display.viewWidth;
  g.screenHeight = display.viewHeight;
  // The view's sizes are already those of the drawing rotation, so marking them arranged stops
  // arrangeForRotation from swapping them again.
  g.layoutRotation = g.drawRotation;
  const int s = g.halfResolutionSystem ? g.uiScale : 1;
  g.touchWidth = g.screenWidth / s;
  g.touchHeight = g.screenHeight / s;
  setTouchThirds(g);
}

void arrangeForRotation(Geometry& g) {
  if (g.drawRotation == g.layoutRotation) return;
  // Going from Left to Right, or back, keeps width and height; only a change between upright and
  // landscape swaps them.
  if (!(isLandscape(g.drawRotation) && isLandscape(g.layoutRotation))) {
    std::swap(g.screenWidth, g.screenHeight);
    std::swap(g.touchWidth, g.touchHeight);
  }
  g.layoutRotation = g.drawRotation;
}

TouchPoint mapTouchPoint(const Geometry& g, int x, int y) {
  if (g.touchScaleFourThirds) {
    // Multiplying before dividing keeps precision: 100 becomes 133, where dividing first would
    // give 132.
    x = x * 4 / 3;
    y = y * 4 / 3;
  }
  using enum Rotation;
  // Only the turn between device and drawing matters, so Upright to Left and Right to Upright
  // share a case. The touch sizes are those of the drawing rotation: with touchWidth 320, the
  // point (10, 30) maps to (290, 10).
  const Rotation device = g.deviceRotation, draw = g.drawRotation;
  if ((device == Upright && draw == Left) || (device == Right && draw == Upright))
    return {g.touchWidth - y, x};
  if ((device == Upright && draw == Right) || (device == Left && draw == Upright))
    return {y, g.touchHeight - x};
  if ((device == Left && draw == Right) || (device == Right && draw == Left))
    return {g.touchWidth - x, g.touchHeight - y};
  return {x, y};
}

}  // namespace kiv
