// The main window's procedure: every message of the program comes here.
#pragma once

#include "platform/platform.h"

namespace kiv {

struct App;

// Returns the message's answer (0, or 1 for erase background).
intptr_t handleMessage(App& app, const Message& message);
void minimiseToBackground(App& app);
void requestQuit(App& app);

}  // namespace kiv
