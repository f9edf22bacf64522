#include "device/gsensor.h"

#include "app/app.h"

namespace kiv {

bool detectGSensor(App&) { return false; }
bool startGSensor(App&) { return false; }
bool stopGSensor(App&) { return false; }
void orientationCheck(App&) {}

}  // namespace kiv
