// Calls: a call pauses the music and its end schedules the resume. Only
// watched, never changed.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kiv {

struct App;

// Main thread only.
struct Calls {
  bool started = false;
  // The connected voice calls, 0 = empty; a new one takes slot 1 when free.
  uint32_t callSlot1 = 0, callSlot2 = 0;
  uint8_t inCall = 0;
  uint8_t ringing = 0;       // offered, not yet connected or ended
  uint8_t dialing = 0;       // dialled, not yet connected or ended
  uint8_t pausedByCall = 0;  // playback ran when the current call began
  uint32_t pauseChangesAtCall = 0;  // Playback::pauseChanges just after the call paused
};

// False when the platform has nothing to watch calls with.
bool startTelephony(App& app);
// Forgets every call; a second stop does nothing.
void stopTelephony(App& app);
void onCallState(App& app, uint32_t call, CallState state, bool voice);
void resumeCheck(App& app);
// The resume's tick: plays on only while the call's own pause still holds.
void resumeAfterCall(App& app);

}  // namespace kiv
