// SPDX-License-Identifier: GPL-3.0-or-later
// The player's event sink: turns play states into the commands the program
// acts on, adding AfterStopped behind a stop and ApplySeek behind every
// second "playing". Every player implementation reports through one.
#pragma once

#include "platform/platform.h"

namespace kiv {

enum PlayState : int { Stopped = 1, Paused = 2, Playing = 3, Buffering = 6, MediaEnded = 8 };

class PlayStateSink {
 public:
  explicit PlayStateSink(Post post) : post_(std::move(post)) {}
  void playState(int state);
  void mediaError() { post_(CommandEvent{Command::PlayerEnded}); }
  void nextSongStarted(const std::string& path) { post_(NextSongStartedEvent{path}); }
  void audioOutput(AudioOutput state, std::string why) {
    post_(AudioOutputEvent{state, std::move(why)});
  }
  // The sound server changed the stream's volume: it becomes the program's.
  void volumeChanged(int volume) { post_(RemoteRequestEvent{RemoteRequest::Volume, volume, {}}); }

 private:
  Post post_;
  int playingCount_ = 1;
};

}  // namespace kiv
