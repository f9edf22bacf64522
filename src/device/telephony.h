// SPDX-License-Identifier: GPL-3.0-or-later
// Calls: a call pauses the music and its end schedules the resume. Only
// watched, never changed.
#pragma once

#include <cstdint>

#include "context/device_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

// False when the platform has nothing to watch calls with.
bool startTelephony(App& app);
// Forgets every call; a second stop does nothing.
void stopTelephony(App& app);
void onCallState(App& app, uint32_t call, CallState state, bool voice);
void resumeCheck(App& app);
// The resume's tick: plays on only while the call's own pause still holds.
void resumeAfterCall(App& app);

}  // namespace kiv
