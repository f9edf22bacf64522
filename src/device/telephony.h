// Calls. No modem backend yet: telephony starts and stops nothing.
#pragma once

namespace kiv {

struct App;

void startTelephony(App& app, const char* appName);
void shutdownTelephony(App& app);

}  // namespace kiv
