// The player control's life: started inside the window at start-up, closed
// in order at shutdown.
#pragma once

#include <string>

namespace kiv {

struct App;

// False with the reason in error when no player can be had.
bool startPlayerControl(App& app, std::string& error);
bool obtainPlayerControls(App& app);
void applyPlayerSettings(App& app);
void stopPlayer(App& app);
// Each returns whether there was something to close, for the shutdown log.
bool disconnectPlayerEvents(App& app);
bool closePlayer(App& app);
void forgetPlayerHost(App& app);

}  // namespace kiv
