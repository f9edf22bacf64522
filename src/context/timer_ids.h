// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timer ids, one table, so every folder starts and stops them by
// name; app/timers.h says what each tick does.
#pragma once

#include <cstdint>

namespace kiv {

enum : uint32_t {
  TimerFrame = 1029,      // 66 ms frame clock
  TimerQuit = 1030,       // one-shot: post the close message
  TimerClock = 1031,      // 1 s clock refresh
  TimerShow = 1032,       // one-shot 80 ms after a focus gain
  TimerPosition = 1034,   // 1 s position poll while playing
  TimerKeepAwake = 1035,  // suspend prevention
  TimerBacklightBattery = 1036,
  TimerBacklightMains = 1037,
  TimerTelephonyRestart = 1038,
  TimerResumeAfterCall = 1039,
  TimerFlowWarmUp = 1040,
  TimerResumeLastSong = 1041,
  TimerKeyGuard = 1043,
  TimerOrientation = 1045,
};

constexpr uint32_t FramePeriodMs = 66;

}  // namespace kiv
