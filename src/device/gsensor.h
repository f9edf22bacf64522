// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation sensor: it reports the turns of the device, from upright
// onto a side and back; the screens decide what a turn does. Changes count
// only once they have held for half a second, and only while the program is
// in front with the light on.
#pragma once

#include <cstdint>

#include "context/device_state.h"

namespace kiv {

struct App;

// Looks for the sensor; the answer comes later to onSensorPresence.
void detectGSensor(App& app);
// The sensor was looked for: one that is there is started once the program
// runs, and the log says whether it started.
void onSensorPresence(App& app, bool present);
bool startGSensor(App& app);
bool stopGSensor(App& app);
// A change of the reading (an OrientationEvent's code).
void onSensorMessage(App& app, int code);
// A turn that held, between upright and on a side.
struct SettledTurn {
  bool toLandscape = false;
  bool toPortrait = false;
  int now = 255;  // the code the device settled on
};
// Timer 1045: the change held, or moved on (no turn); the accepted
// orientation follows it.
SettledTurn settleOrientation(App& app);

}  // namespace kiv
