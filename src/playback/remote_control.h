// Remote control from headsets and other programs' buttons.
#pragma once

namespace kiv {

struct App;

void startBluetoothRemoteControl(App& app);
void stopBluetoothRemoteControl(App& app);

}  // namespace kiv
