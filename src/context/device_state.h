// SPDX-License-Identifier: GPL-3.0-or-later
// What the device side keeps between events: power and backlight, the
// status bar's texts, the calls, the orientation. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

struct Power {
  uint8_t lcdOffSupported = 0;   // the platform can switch the backlight
  uint8_t backlightOff = 0;      // what the program believes
  bool darkenedHere = false;     // the light is off because this program switched it off
  uint32_t lcdOnTick = 0;        // when the backlight last came on; 0 until then
  uint32_t suspendPeriodMs = 0;  // period of the keep-awake timer
  bool arranged = false;         // background power entered (not in SafeMode)
  bool sleepInhibited = false;   // the sleep inhibitor is held
  bool noticesStarted = false;
};

// The pictures and slots live in the status bar's state.
struct PhoneStatus {
  std::string operatorText = " ";
  std::string clockText;
};

struct Calls {
  bool started = false;
  // The connected voice calls, 0 = empty; a new one takes slot 1 when free.
  uint32_t callSlot1 = 0, callSlot2 = 0;
  uint8_t inCall = 0;
  uint8_t ringing = 0;              // offered, not yet connected or ended
  uint8_t dialing = 0;              // dialled, not yet connected or ended
  uint8_t pausedByCall = 0;         // playback ran when the current call began
  uint32_t pauseChangesAtCall = 0;  // Playback::pauseChanges just after the call paused
};

struct Orientation {
  uint8_t lastOrientation = 255;     // last accepted code 0..3; 255 unknown
  uint8_t pendingOrientation = 255;  // waiting for its confirmation
};

}  // namespace kiv
