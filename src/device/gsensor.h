// The orientation sensor. No sensor backend yet: none is found.
#pragma once

namespace kiv {

struct App;

bool detectGSensor(App& app);
bool startGSensor(App& app);
bool stopGSensor(App& app);
// Confirms an orientation change once it has held for a moment.
void orientationCheck(App& app);

}  // namespace kiv
