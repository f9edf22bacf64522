// Power and backlight. Without a power backend the machine counts as on mains
// with a full battery, the backlight stays on and nothing is arranged.
#pragma once

#include <cstdint>

namespace kiv {

struct App;

struct Power {
  bool backlightOn = true;
  uint32_t suspendPeriodMs = 0;  // period of the keep-awake timer
};

void updateBattery(App& app, bool onMains, int percent);
void readPowerStatus(App& app);
bool canSwitchBacklightOff(App& app);
void enterPowerArrangement(App& app);
void leavePowerArrangement(App& app);
void computeSuspendPeriod(App& app);
void restartBacklightTimers(App& app);
void setBacklight(App& app, bool on);
bool backlightIsOn(const App& app);
void resetIdleTimer(App& app);
void backlightOffCheck(App& app, bool onMains);

}  // namespace kiv
