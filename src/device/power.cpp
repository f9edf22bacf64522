#include "device/power.h"

#include "app/app.h"

namespace kiv {

void updateBattery(App&, bool, int) {}
void readPowerStatus(App& app) { updateBattery(app, true, 100); }
bool canSwitchBacklightOff(App&) { return false; }
void enterPowerArrangement(App&) {}
void leavePowerArrangement(App&) {}
void computeSuspendPeriod(App& app) { app.power.suspendPeriodMs = 20000; }
void restartBacklightTimers(App&) {}
void setBacklight(App& app, bool on) { app.power.backlightOn = on; }
bool backlightIsOn(const App& app) { return app.power.backlightOn; }
void resetIdleTimer(App&) {}
void backlightOffCheck(App&, bool) {}

}  // namespace kiv
