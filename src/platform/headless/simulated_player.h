// SPDX-License-Identifier: GPL-3.0-or-later
// A player for headless runs: no sound, songs last as long as the program's
// media reader says, and time is the virtual clock's, so scripted runs
// repeat exactly. It posts the same play states as the real player.
// Implements: load, play, pause, stop, positions and seeks, tags, volume,
// the next song without a gap. Leaves out: decoding, replay gain (kept).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/headless/headless_loop.h"
#include "platform/play_state_sink.h"
#include "platform/platform.h"

namespace kiv {

// What the simulated player needs to know of a song.
struct SongFacts {
  bool playable = false;
  double seconds = 0;
  std::string title, artist, album;
};
using SongFactsReader = std::function<SongFacts(const std::string& path)>;

class SimulatedPlayer : public MediaPlayer {
 public:
  SimulatedPlayer(HeadlessClock& clock, HeadlessMessageLoop& loop) : clock_(clock), loop_(loop) {}
  // Without a reader every song is unplayable.
  void setSongFacts(SongFactsReader reader) { facts_ = std::move(reader); }
  // Makes open() fail with this reason, as a machine without audio would.
  void refuseToOpen(std::string why) { refusal_ = std::move(why); }
  std::string error() const override { return refusal_; }

  bool open(Post post) override;
  void close() override;
  void load(const std::string& path) override;
  void play() override;
  void pause() override;
  void stop() override;
  double position() override;
  void setPosition(double seconds) override;
  double duration() override { return song_.seconds; }
  int volume() override { return volume_; }
  void setVolume(int volume) override { volume_ = volume; }
  void setNextSong(const std::string& path) override { next_ = path; }
  void setReplayGain(int mode) override { replayGain_ = mode; }
  std::string version() const override { return "simulated player"; }
  int replayGain() const { return replayGain_; }
  const std::string& currentPath() const { return path_; }
  int loads() const { return loads_; }  // songs loaded so far

 private:
  enum class State { Stopped, Paused, Playing };
  void report(PlayerState state);
  void armEnd();
  void reachedEnd();

  HeadlessClock& clock_;
  HeadlessMessageLoop& loop_;
  SongFactsReader facts_;
  std::optional<PlayStateSink> sink_;
  std::string path_, next_;
  SongFacts song_;
  State state_ = State::Stopped;
  bool fresh_ = false;      // loaded and not yet played: the first play prerolls
  double offset_ = 0;       // seconds into the song at startedAt_
  uint64_t startedAt_ = 0;  // virtual ms when playing last (re)started
  int volume_ = 100;
  int replayGain_ = 0;
  int loads_ = 0;
  std::string refusal_;
};

}  // namespace kiv
