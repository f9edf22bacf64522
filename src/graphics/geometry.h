// SPDX-License-Identifier: GPL-3.0-or-later
// Screen geometry: the layout size in the drawing rotation, the touch
// coordinate space, the rotation codes and the UI scale.
#pragma once

#include <functional>
#include <string>

#include "graphics/display.h"
#include "graphics/display_output.h"
#include "platform/platform.h"

namespace kiv {

struct Geometry {
  int screenWidth = 0, screenHeight = 0;        // layout size in the drawing rotation
  int touchWidth = 0, touchHeight = 0;          // the space touch points arrive in
  Rotation drawRotation = Rotation::Upright;    // the view used for drawing: upright or landscape
  Rotation deviceRotation = Rotation::Upright;  // the display's orientation as last announced
  Rotation layoutRotation = Rotation::Upright;  // the rotation the sizes were last arranged for
  int uiScale = 1;                              // multiplies every layout constant
  bool halfResolutionSystem = false;            // metrics are the panel over uiScale (2 to 4)
  bool touchScaleFourThirds = false;            // touch points need * 4 / 3
  int touchLeftThird = 0, touchRightThird = 0;
  int touchTopThird = 0, touchBottomThird = 0;
};

struct TouchPoint {
  int x = 0, y = 0;
};

using LogLine = std::function<void(const std::string&)>;

// How the display lies, as its window host reports it.
Rotation queryDisplayRotation(const WindowHost& window);

// The start of setupGeometry, before the display exists: the touch size from
// the screen metrics and all three rotations from the display.
void beginGeometry(Geometry& geometry, const WindowHost& window);
// The rest once the display is open (method as openDisplay chose): sizes,
// an upright start, the log line, the UI scale, touch space and thirds.
// platformMajor.platformMinor is the version the log line reports.
void finishGeometry(Geometry& geometry, Display& display, int method, int platformMajor,
                    int platformMinor, const LogLine& log);
// All of it, opening the display in between; false (with openDisplay's
// lastError and reason) when no display can be had.
bool setupGeometry(Geometry& geometry, Display& display, const WindowHost& window,
                   const DisplayOutputs& outputs, const std::string& deviceModel, OutputChoice choice,
                   int platformMajor, int platformMinor, const LogLine& log, int& method,
                   std::string& reason);

// The sizes again after the back buffer was made anew (the window changed
// size): the view's, in touch units at the same scale.
void resizeGeometry(Geometry& geometry, const Display& display);
// Exchanges the sizes when drawRotation moved between portrait and
// landscape since they were last arranged.
void arrangeForRotation(Geometry& geometry);
// A touch point as drawing coordinates of the current drawing rotation.
TouchPoint mapTouchPoint(const Geometry& geometry, int x, int y);

}  // namespace kiv
