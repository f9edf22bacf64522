#include "playback/player_host.h"

#include "app/app.h"
#include "library/media_library_files.h"

namespace kiv {

bool startPlayerControl(App& app, std::string&) {
  hideMediaLibrary(app.libraryEnv, [&](const std::string& line) { app.debug("%s", line.c_str()); });
  return true;
}
bool obtainPlayerControls(App&) { return true; }
void applyPlayerSettings(App& app) { setVolume(app, static_cast<int>(app.settings.MusicVolume)); }
void stopPlayer(App&) {}
bool disconnectPlayerEvents(App&) { return false; }
bool closePlayer(App&) { return false; }
void forgetPlayerHost(App&) {}

}  // namespace kiv
