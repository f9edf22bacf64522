// SPDX-License-Identifier: GPL-3.0-or-later
// Power and backlight: the battery figures, suspend prevention while music
// plays, the backlight switched off after a quiet while, and the screen's
// power-state notices.
#pragma once

#include <cstdint>

#include "context/device_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

void queryBacklightSupport(App& app);
void enterBackgroundPower(App& app);
// Releases the inhibitor and gives back a backlight this program darkened.
void leaveBackgroundPower(App& app);
// The keep-awake period from "BattSuspendTimeout" and "ACSuspendTimeout".
void computeSuspendPeriod(App& app);
void setBacklight(App& app, bool on);
bool backlightIsOn(const App& app);
void restartBacklightTimers(App& app);
// A touch or a key lights a screen this program darkened: nothing else on
// Linux does, so a kiosk panel would stay dark.
void wakeOnInput(App& app);
// A remote button that woke the backlight moments ago darkens it again.
void remoteKeyStep(App& app);
// percent above 100: unknown; ac as the platform reports it.
void updateBattery(App& app, int percent, int ac);
// The start-up reading: on mains with a full battery until the service says.
void readPowerStatus(App& app);
// Holds the sleep inhibitor while a song plays, releases it otherwise.
void keepAwakeCheck(App& app);
void backlightOffCheck(App& app, bool onMains);
// An incoming call lights the screen.
void setFullOn(App& app);
void onPowerState(App& app, PowerState state);
// The power notices (battery, power state) between the first showing and
// the shutdown; stop returns whether they ran.
bool startPowerNotices(App& app);
bool stopPowerNotices(App& app);

}  // namespace kiv
