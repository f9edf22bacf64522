// SPDX-License-Identifier: GPL-3.0-or-later
// The player control's life: started inside the window at start-up, closed
// in order at shutdown.
#pragma once

#include <string>

namespace kiv {

struct App;

// False with the reason in error when no player can be had.
bool startPlayerControl(App& app, std::string& error);
void applyPlayerSettings(App& app);
void stopPlayer(App& app);
// Whether there was something to close, for the shutdown log.
bool closePlayer(App& app);

}  // namespace kiv
