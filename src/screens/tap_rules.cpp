// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/tap_rules.h"

#include <cstdlib>

namespace kiv {

namespace {

// Judges taps from positions and millisecond ticks. Tick differences are unsigned, so they stay
// right when the counter wraps past zero.
constexpr int TapSlop = 9;
constexpr uint32_t TapMinimumMs = 31;  // shorter contacts are bounce
constexpr uint32_t DoubleTapMs = 250;
constexpr int DoubleTapReach = 40;

}  // namespace

bool isTap(int pressX, int pressY, uint32_t pressTick, int x, int y, uint32_t now) {
  return std::abs(x - pressX) <= TapSlop && std::abs(y - pressY) <= TapSlop &&
         now - pressTick >= TapMinimumMs;
}

bool secondOfDoubleTap(TapMemory& m, int x, int y, uint32_t now) {
  if (m.held && now - m.tick < DoubleTapMs && std::abs(x - m.x) < DoubleTapReach &&
      std::abs(y - m.y) < DoubleTapReach) {
    // Forgetting the pair makes a third quick tap start a new one.
    m.held = false;
    return true;
  }
  // A tap too late or too far away becomes the new first tap.
  m = TapMemory{true, now, x, y};
  return false;
}

}  // namespace kiv
