// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux player: GStreamer's playbin, audio only, driven from the main
// thread. A GlibThread of its own watches the pipeline's bus and only turns
// each message into PlayStateSink calls; it never touches program state.
// Implements: load by byte path (names need not be UTF-8), play, pause,
// stop, positions and seeks, duration, the title, artist and album tags,
// the 0..100 volume on the cubic scale, the next song without a gap, replay
// gain, any gst-launch description as the audio output; an output that is
// lost (its sound server gone) or silent (none to be had) is reported and
// waited for (audio_output_watch.h) with the song kept in its place, and a
// server's volume is the program's.
// Leaves out: video and subtitles, network streams and their buffering.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kiv {

// Why GStreamer cannot build the output a gst-launch description names;
// empty when it can.
std::string audioSinkProblem(const std::string& description);

class GstPlayer : public MediaPlayer {
 public:
  // audioSink: a gst-launch description of the output ("fakesink
  // sync=true", "audioconvert ! ... ! filesink location=F"); empty for
  // the system's default output.
  explicit GstPlayer(std::string audioSink = {});
  ~GstPlayer() override;
  GstPlayer(const GstPlayer&) = delete;
  GstPlayer& operator=(const GstPlayer&) = delete;

  bool open(Post post) override;
  void close() override;
  void load(const std::string& path) override;
  void play() override;
  void pause() override;
  void stop() override;
  double position() override;
  void setPosition(double seconds) override;
  double duration() override;
  int volume() override { return volume_; }
  void setVolume(int volume) override;
  void setNextSong(const std::string& path) override;
  void setReplayGain(int mode) override;
  void audioOutputChanged(AudioOutput state) override;
  // Why open() failed, or the last song's problem ("missing plugin: ...",
  // a decoder's message), for the log.
  std::string error() const override;
  std::string version() const override;

 private:
  enum class State { Stopped, Paused, Playing };
  struct Pipeline;  // the GStreamer objects and what the bus thread shares
  // Hands path to playbin as a new song for the bus thread.
  void openSong(const std::string& path);
  bool seekNow(double seconds);
  void applyReplayGain();

  std::string audioSink_;
  std::string openError_;
  std::unique_ptr<Pipeline> p_;
  std::string path_;
  std::string refusal_;  // why path_ was not given to playbin; empty when it was
  State state_ = State::Stopped;
  std::optional<double> pendingSeek_;  // asked for while stopped: applied by play()
  // While the output is lost the pipeline is let go: what the song is to go
  // on from, the last position read before, and what was asked meanwhile.
  bool lost_ = false;
  double lastPosition_ = 0;
  double resumeAt_ = 0;
  int volume_ = 100;
  int replayGain_ = 0;
  int appliedReplayGain_ = 0;
};

}  // namespace kiv
