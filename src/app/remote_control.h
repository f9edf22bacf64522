// SPDX-License-Identifier: GPL-3.0-or-later
// Remote control from headsets, lock screens, desktop widgets and other
// programs: the platform's service posts requests; the main thread answers
// them and publishes what the service shows its clients.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kiv {

struct App;

// Without a way in the program runs on; the log says so once.
void startRemoteControl(App& app);
void stopRemoteControl(App& app);

// The object path that names path's song for remote clients; empty for none.
std::string trackIdOf(const std::string& path);
PlayerSnapshot playerSnapshot(const App& app);
// Hands the service the current snapshot; after every event.
void publishRemoteState(App& app);

void onRemoteRequest(App& app, const RemoteRequestEvent& request);
// A command from outside: a remote key that woke the screen lets it go dark
// again before playback runs the command.
void runCommand(App& app, Command id, intptr_t param);

}  // namespace kiv
