// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/player_message.h"

#include "context/app.h"

namespace kiv {

void onAudioOutput(App& app, const AudioOutputEvent& e) {
  Playback& p = app.playback;
  // A repeated report of the same state ends here, so it adds no log line and causes no repaint.
  if (e.state == p.audioOutput) return;
  if (e.state == AudioOutput::Lost)
    app.log.line("Sound output lost: %s", e.why.c_str());
  else if (e.state == AudioOutput::None)
    app.log.line("No sound output: %s", e.why.c_str());
  else
    app.log.line("Sound output back");
  p.audioOutput = e.state;
  app.stale.playerMessage = true;
  app.repaintNeeded = true;
  if (p.playerOpen) app.platform.player().audioOutputChanged(e.state);
}

void songWouldNotPlay(App& app, const std::string& path) {
  app.playback.unplayable = path;
  app.stale.playerMessage = true;
  app.repaintNeeded = true;
}

void songPlays(App& app) {
  // Runs without effect for the usual song that follows a playable one, which spares a repaint.
  if (app.playback.unplayable.empty()) return;
  app.playback.unplayable.clear();
  app.stale.playerMessage = true;
  app.repaintNeeded = true;
}

std::string playerMessage(const Playback& p) {
  // Lost output outranks a refused song. The song's path stays stored meanwhile, so its message
  // appears once the output is Ok again, unless songPlays has cleared it.
  if (p.audioOutput != AudioOutput::Ok) return "No sound output";
  if (p.unplayable.empty()) return {};
  // "/music/a/b.mp3" gives "Cannot play b.mp3"; a path without a slash is shown whole.
  size_t slash = p.unplayable.find_last_of('/');
  return "Cannot play " + (slash == std::string::npos ? p.unplayable : p.unplayable.substr(slash + 1));
}

const char* audioOutputName(AudioOutput state) {
  switch (state) {
    case AudioOutput::Lost: return "lost";
    case AudioOutput::None: return "none";
    default: return "ok";
  }
}

}  // namespace kiv
