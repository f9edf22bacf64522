// SPDX-License-Identifier: GPL-3.0-or-later
// The player's event sink: what every player implementation reports
// through, as PlayerEvents and NextSongStartedEvents for the main thread.
#pragma once

#include "platform/platform.h"

namespace kiv {

class PlayStateSink {
 public:
  explicit PlayStateSink(Post post) : post_(std::move(post)) {}
  void playState(PlayerState state) { post_(PlayerEvent{state}); }
  // Buffering: the song is ready, with the tags read so far.
  void ready(TrackTags tags) { post_(PlayerEvent{PlayerState::Buffering, std::move(tags)}); }
  void mediaError() { playState(PlayerState::Ended); }
  void nextSongStarted(const std::string& path) { post_(NextSongStartedEvent{path}); }
  void audioOutput(AudioOutput state, std::string why) {
    post_(AudioOutputEvent{state, std::move(why)});
  }
  // The sound server changed the stream's volume: it becomes the program's.
  void volumeChanged(int volume) { post_(RemoteRequestEvent{RemoteRequest::Volume, volume, {}}); }

 private:
  Post post_;
};

}  // namespace kiv
