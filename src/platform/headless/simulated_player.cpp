// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/simulated_player.h"

#include <algorithm>

namespace kiv {

// Plays a song as arithmetic on the virtual clock: offset_ and startedAt_ give the position, and
// the loop's single alarm marks the end. The usual order is open(), load(), then play(), which
// arms the alarm; pause(), stop(), load() and close() cancel it. Play states, tags and errors go
// out through sink_, which exists only between open() and close().
bool SimulatedPlayer::open(Post post) {
  if (!refusal_.empty()) return false;
  sink_.emplace(std::move(post));
  return true;
}

void SimulatedPlayer::close() {
  loop_.cancelAlarm();
  state_ = State::Stopped;
  sink_.reset();
}

void SimulatedPlayer::report(PlayerState state) {
  if (sink_) sink_->playState(state);
}

void SimulatedPlayer::load(const std::string& path) {
  loop_.cancelAlarm();
  ++loads_;
  path_ = path;
  // Loading forgets the queued song, so setNextSong() has to come after load().
  next_.clear();
  song_ = facts_ ? facts_(path) : SongFacts{};
  state_ = State::Stopped;
  offset_ = 0;
  fresh_ = true;
}

void SimulatedPlayer::play() {
  if (path_.empty() || state_ == State::Playing) return;
  // From a stop the file is opened again, as a real player does: it may
  // have gone, or come back.
  if (state_ == State::Stopped && facts_) song_ = facts_(path_);
  if (!song_.playable) {
    if (sink_) sink_->mediaError();
    return;
  }
  // Only load() sets fresh_, so resuming or replaying the same song does not send its tags again.
  if (fresh_) {
    fresh_ = false;
    // Prerolled: the moment a pending seek is applied.
    if (sink_) sink_->ready(TrackTags{path_, song_.title, song_.artist, song_.album});
  }
  state_ = State::Playing;
  startedAt_ = clock_.now();
  report(PlayerState::Playing);
  armEnd();
}

void SimulatedPlayer::pause() {
  if (state_ != State::Playing) return;
  // Must come before the state changes: position() counts elapsed time only while Playing.
  offset_ = position();
  state_ = State::Paused;
  loop_.cancelAlarm();
  report(PlayerState::Paused);
}

void SimulatedPlayer::stop() {
  loop_.cancelAlarm();
  bool wasStopped = state_ == State::Stopped;
  state_ = State::Stopped;
  offset_ = 0;
  if (!wasStopped) report(PlayerState::Stopped);
}

// With offset_ 10, startedAt_ 1000 and the clock at 3500, this gives 12.5, capped at the song's
// length.
double SimulatedPlayer::position() {
  if (state_ != State::Playing) return offset_;
  double elapsed = static_cast<double>(clock_.now() - startedAt_) / 1000.0;
  return std::min(offset_ + elapsed, song_.seconds);
}

void SimulatedPlayer::setPosition(double seconds) {
  offset_ = std::clamp(seconds, 0.0, song_.seconds);
  startedAt_ = clock_.now();
  if (state_ == State::Playing) armEnd();
}

void SimulatedPlayer::armEnd() {
  // Adding 0.5 rounds to the nearest millisecond: 2.5006 seconds left becomes 2501.
  auto left = static_cast<uint64_t>((song_.seconds - offset_) * 1000.0 + 0.5);
  loop_.setAlarm(startedAt_ + left, [this] { reachedEnd(); });
}

// Runs as the alarm's action. The loop clears its alarm before calling it, so armEnd() can set the
// next one from here. An unplayable next song is treated as if none were queued.
void SimulatedPlayer::reachedEnd() {
  if (!next_.empty()) {
    std::string next = next_;
    SongFacts facts = facts_ ? facts_(next) : SongFacts{};
    if (facts.playable) {
      path_ = next;
      next_.clear();
      song_ = facts;
      offset_ = 0;
      startedAt_ = clock_.now();
      if (sink_) sink_->nextSongStarted(path_);
      armEnd();
      return;
    }
  }
  // Leaves position() at the full length after the end, where stop() would return it to 0.
  offset_ = song_.seconds;
  state_ = State::Stopped;
  report(PlayerState::Ended);
}

}  // namespace kiv
