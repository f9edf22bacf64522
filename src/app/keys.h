// Keys: volume steps, fast seek, the quit and background keys, and the
// arrow remapping that follows the screen's rotation.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kiv {

struct App;

struct KeyState {
  int32_t seekRepeatCount = 0;
  uint8_t seeking = 0;
  int32_t seekThumbX = 0;
  uint8_t keyGuard = 0;
  uint8_t backlightKeyToggle = 0;
};

Key remapArrowKey(Key key, Rotation deviceRotation, Rotation drawRotation);
void onKeyDown(App& app, Key key);
void onKeyUp(App& app, Key key);
void volumeStep(App& app, int step);

}  // namespace kiv
