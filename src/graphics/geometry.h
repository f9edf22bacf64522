// Screen geometry: sizes and rotation codes.
#pragma once

namespace kiv {

struct Geometry {
  int screenWidth = 0, screenHeight = 0;
  int touchWidth = 0, touchHeight = 0;
  int drawRotation = 0, deviceRotation = 0, layoutRotation = 0;
  int uiScale = 1;
  bool halfResolutionSystem = false;
};

}  // namespace kiv
