// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's data: operator, signal, clock and the five indicators
// (ringer, Bluetooth, Wi-Fi, Bluetooth audio, data). The services push
// every change as a status message; until they do, the empty state stands.
#pragma once

#include <string>

#include "context/device_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

// The status icon slots, in drawing order.
enum StatusSlot : int {
  SlotRinger = 0,
  SlotBluetooth,
  SlotWifi,
  SlotBluetoothProfile,
  SlotData,
  StatusSlotCount
};

// name empty: no service; radioOff wins over a name. Without a modem there
// is no service to miss: the slot stays empty.
void refreshOperator(App& app, const std::string& name, bool radioOff, bool noModem = false);
void refreshClock(App& app);
// The start-up readings: no service, the clock, no indicators.
void refreshOperatorAndClock(App& app);
void refreshConnectionIndicators(App& app);
void onStatusMessage(App& app, const StatusEvent& message);
// The platform's status sources push their changes from start to stop.
void startStatusWatch(App& app);
void stopStatusWatch(App& app);

}  // namespace kiv
