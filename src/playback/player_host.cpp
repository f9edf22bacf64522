// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/player_host.h"

#include "context/app.h"
#include "library/media_library_files.h"
#include "playback/playback.h"

namespace kiv {

bool startPlayerControl(App& app, std::string& error) {
  hideMediaLibrary(app.libraryEnv, [&](const std::string& line) { app.debug("%s", line.c_str()); });
  MediaPlayer& player = app.platform.player();
  if (!player.open(app.loop().poster())) {
    // The player's own reason wins; the fixed text stands in when it gives none, so a failed start
    // leaves error non-empty.
    error = player.error().empty() ? "No audio player" : player.error();
    return false;
  }
  // Set only once open has succeeded, because stopPlayer and closePlayer test it before they touch
  // the player.
  app.playback.playerOpen = true;
  app.log.line("WMP %s", player.version().c_str());
  return true;
}

void applyPlayerSettings(App& app) {
  setVolume(app, static_cast<int>(app.settings.MusicVolume));
  app.platform.player().setReplayGain(app.settings.ReplayGain);
}

void stopPlayer(App& app) {
  if (app.playback.playerOpen) app.platform.player().stop();
}

bool closePlayer(App& app) {
  // A second call finds playerOpen already false and returns here, so one successful start is
  // closed once.
  if (!app.playback.playerOpen) return false;
  app.platform.player().close();
  app.playback.playerOpen = false;
  return true;
}

}  // namespace kiv
