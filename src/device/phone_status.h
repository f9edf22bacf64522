// The status bar's sources: operator, signal, clock, connections.
#pragma once

namespace kiv {

struct App;

void readSignalStrength(App& app);
void refreshOperatorAndClock(App& app);
void refreshClock(App& app);
void refreshConnectionIndicators(App& app);
bool bluetoothIsOn(const App& app);

}  // namespace kiv
