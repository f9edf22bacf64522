#include "playback/remote_control.h"

#include "app/app.h"

namespace kiv {

// Headset buttons reach the program as media keys until the remote-control
// service is published.
void startBluetoothRemoteControl(App&) {}
void stopBluetoothRemoteControl(App&) {}

}  // namespace kiv
