// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys are doing: a fast seek in progress, the key guard.
#pragma once

#include <cstdint>

namespace kiv {

struct KeyState {
  int32_t seekRepeatCount = 0;
  uint8_t seeking = 0;
  int32_t seekThumbX = 0;
  uint8_t keyGuard = 0;
  uint8_t backlightKeyToggle = 0;
};

}  // namespace kiv
