#include "device/phone_status.h"

#include "app/app.h"

namespace kiv {

void readSignalStrength(App&) {}
void refreshOperatorAndClock(App&) {}
void refreshClock(App&) {}
void refreshConnectionIndicators(App&) {}
bool bluetoothIsOn(const App&) { return false; }

}  // namespace kiv
