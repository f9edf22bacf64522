// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/playback.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "context/app.h"
#include "context/timer_ids.h"
#include "library/folder_reader.h"
#include "context/art_options.h"
#include "platform/window_message.h"
#include "playback/player_message.h"
#include "playback/song_moves.h"

namespace kiv {

namespace {

constexpr uint32_t PositionPeriodMs = 1000;

MediaPlayer& player(App& app) { return app.platform.player(); }

// Every change of the play state: the stored "Status" and every picture that
// shows the state (the button, the markers) follow it.
void setPaused(App& app, uint8_t paused) {
  Playback& p = app.playback;
  if (p.Paused != paused) ++p.pauseChanges;
  p.Paused = paused;
  p.publishedStatus = paused;
  writeSetting(app.platform.settings(), "Status", paused);
  app.repaintNeeded = true;
}

}  // namespace

namespace {

// The duration and the tags from the song's file.
void readSongFile(App& app, const std::string& path) {
  Playback& p = app.playback;
  MediaInfoReader* reader = app.sharedReader.get();
  TrackInfo info;
  bool tagged = false;
  p.DurationSeconds = 0;
  if (reader) {
    std::lock_guard hold(reader->objectLock());
    if (reader->open(path)) p.DurationSeconds = reader->durationMs() / 1000;
    // The song's own picture is extracted (and kept as the folder's) here.
    tagged = readSongInfo(reader, path, artOptions(app), info);
    reader->close();
  }
  p.artist = tagged ? info.artist : "";
  p.album = tagged ? info.album : "";
  p.NeedsPlayerTags = tagged ? 0 : 1;
  p.title = info.title;
  app.stale.titleTexts = true;
}

// What every song start does once the player has the song.
void songStarted(App& app, const std::string& path, int32_t startSeconds, bool paused) {
  Playback& p = app.playback;
  p.SongLoaded = 1;
  p.loadedPath = path;
  setPaused(app, paused ? 1 : 0);
  if (startSeconds != 0) {
    p.PositionSeconds = p.SeekTarget = startSeconds;
    p.SeekPending = 1;
  } else {
    p.PositionSeconds = 0;
  }
  readSongFile(app, path);
  showTime(app, p.PositionSeconds);
  app.stale.albumPosition = true;
  writeCurrentTitle(app.platform.settings(), p.title);
  app.lists.middleButtonShown = 1;
  app.repaintNeeded = true;
}

// An end without "playing" before it: the song could not be played. With
// the queue's root gone (the card taken out) no other song can be either.
bool mediaErrorStops(App& app) {
  Playback& p = app.playback;
  app.log.line("Cannot play %s", p.loadedPath.c_str());
  songWouldNotPlay(app, p.loadedPath);
  bool rootGone = !app.queue.QueueRoot.empty() && !isFolderAt(AT_FDCWD, app.queue.QueueRoot);
  if (++p.failedInRow < songsInCycle(app.queue, queueRules(app)) && !rootGone) return false;
  app.log.line("No song in the queue plays");
  app.loop().killTimer(TimerPosition);
  player(app).stop();
  // Shown as paused: Play tries the song again.
  setPaused(app, 1);
  return true;
}

}  // namespace

int playSong(App& app, const std::string& path, int32_t startSeconds, bool paused) {
  Playback& p = app.playback;
  app.debug("Play:%s %d", path.c_str(), startSeconds);
  // PlayerPlaying starts the timer again, so no position tick falls between the load and the new
  // song's playback. An empty path returns with the timer already stopped.
  app.loop().killTimer(TimerPosition);
  if (path.empty()) return -1;
  player(app).load(path);
  // Stays false until PlayerPlaying arrives; an end before that is taken as a media error.
  p.songPlayed = false;
  p.seekedThisSong = false;
  p.offeredNext.clear();  // a load forgets the song that was to follow
  if (!paused) player(app).play();
  songStarted(app, path, startSeconds, paused);
  return 1;
}

void songStartedByPlayer(App& app, const std::string& path) {
  Playback& p = app.playback;
  app.debug("Play:%s %d", path.c_str(), 0);
  // Set at once, since this song is already running and its end must not count as a failure.
  p.songPlayed = true;
  p.seekedThisSong = false;
  p.offeredNext.clear();
  p.lastGoodSong = path;
  songStarted(app, path, 0, false);
}

void togglePause(App& app) {
  Playback& p = app.playback;
  if (p.Paused) {
    app.loop().setTimer(TimerPosition, PositionPeriodMs);
    player(app).play();
    setPaused(app, 0);
    app.debug("unpaused");
  } else {
    app.loop().killTimer(TimerPosition);
    player(app).pause();
    setPaused(app, 1);
    app.debug("paused");
  }
}

int32_t getPosition(App& app) { return static_cast<int32_t>(player(app).position()); }

void setPosition(App& app, int32_t seconds) {
  const std::optional<PlayerState>& state = app.playback.playState;
  app.debug("playState %d %d", state ? playStateNumber(*state) : 0, seconds);
  player(app).setPosition(seconds);
}

void seekTo(App& app, int32_t seconds) {
  Playback& p = app.playback;
  // The shown position jumps to the target right away instead of waiting for the player.
  p.SeekTarget = p.PositionSeconds = seconds;
  p.SeekPending = 1;
  ++p.seekCount;
  applyPendingSeek(app);
}

void applyPendingSeek(App& app) {
  Playback& p = app.playback;
  if (!p.SeekPending) return;
  // Set before offerNextSong, so that call already sees the song as seeked in.
  p.seekedThisSong = true;
  offerNextSong(app);
  if (p.Paused) {
    // SeekPending stays 1 on this path, so the next buffering event seeks again.
    setPosition(app, p.SeekTarget);  // applied again once playback runs
    return;
  }
  player(app).pause();
  setPosition(app, p.SeekTarget);
  player(app).play();
  p.SeekPending = 0;
}

void refreshFromPlayer(App& app, const std::optional<TrackTags>& tags) {
  Playback& p = app.playback;
  app.debug("PlayList: %d %d", p.SongLoaded ? 1 : 0, p.SeekPending);
  // The player's 0 means it does not know yet: the file's measure stands.
  if (auto seconds = static_cast<int32_t>(player(app).duration()); seconds > 0)
    p.DurationSeconds = seconds;
  // Tags handled after the next load are the last song's: this one's follow.
  if (tags && tags->path != p.loadedPath) return;
  if (p.NeedsPlayerTags && tags) {
    if (!tags->title.empty()) p.title = tags->title;
    if (!tags->album.empty()) p.album = tags->album;
    if (!tags->artist.empty()) p.artist = tags->artist;
    app.stale.titleTexts = true;
    app.repaintNeeded = true;
  }
  p.NeedsPlayerTags = 0;
}

int getVolume(App& app) { return player(app).volume() & 0xFF; }

// The clamp keeps the player within 0 to 100: a command value of 200 arrives as 100.
void setVolume(App& app, int volume) { player(app).setVolume(std::clamp(volume, 0, 100)); }

std::string formatTime(int32_t seconds) {
  int32_t q = seconds / 60;
  int32_t r = seconds - 60 * q;
  char text[24];
  std::snprintf(text, sizeof text, "%s%d:%s%d", seconds < 0 ? "-" : "", std::abs(q),
                std::abs(r) < 10 ? "0" : "", std::abs(r));
  return text;
}

void showTime(App& app, int32_t seconds) {
  // At or just past the end this is 0; during playback below 0.
  auto remaining =
      static_cast<int32_t>(static_cast<double>(seconds - app.playback.DurationSeconds) - 0.9);
  app.stale.shownTime = ShownTime{seconds, remaining};
}

void playNextSong(App& app, int presses) {
  app.playback.SeekPending = 0;
  if (app.settings.PlayShuffle == 1)
    shuffleSong(app, presses);
  else
    nextSong(app, presses);
}

namespace {

// A Next or Previous command's param counts the presses that waited
// together; 0 is one. A flood's count is taken as far as a person would go.
constexpr intptr_t MostPresses = 10000;
int pressesOf(intptr_t param) { return static_cast<int>(std::clamp<intptr_t>(param, 1, MostPresses)); }

}  // namespace

void onPlayerEvent(App& app, const PlayerEvent& e) {
  Playback& p = app.playback;
  p.playState = e.state;
  switch (e.state) {
    case PlayerState::Stopped:
    case PlayerState::Paused: break;
    case PlayerState::Playing:
      if (!p.Paused) app.loop().setTimer(TimerPosition, PositionPeriodMs);
      p.songPlayed = true;
      p.failedInRow = 0;
      p.lastGoodSong = p.loadedPath;
      songPlays(app);
      break;
    case PlayerState::Buffering:
      applyPendingSeek(app);
      refreshFromPlayer(app, e.tags);
      break;
    case PlayerState::Ended:
      if (!p.SongLoaded) break;
      if (!p.songPlayed && mediaErrorStops(app)) break;
      playNextSong(app);
      break;
  }
}

void onCommand(App& app, Command id, intptr_t param) {
  Playback& p = app.playback;
  using enum Command;
  switch (id) {
    case PlayPause: togglePause(app); break;
    case Next: playNextSong(app, pressesOf(param)); break;
    case Previous: previousSong(app, pressesOf(param)); break;
    case SetVolume:
      app.settings.MusicVolume = static_cast<uint32_t>(param);
      setVolume(app, static_cast<int>(param & 0xFF));
      break;
    case SaveVolume:
      writeSetting(app.platform.settings(), "MusicVolume", app.settings.MusicVolume);
      break;
    case RemotePlayPause: togglePause(app); break;
    case RemoteNext: playNextSong(app, pressesOf(param)); break;
    case RemotePrevious: previousSong(app, pressesOf(param)); break;
    case RemoteNextIfLoaded:
      if (p.SongLoaded) playNextSong(app);
      break;
    default: break;  // fast forward and reverse (105, 106) and unknown ids do nothing
  }
}

void onNextSongStarted(App& app, const std::string& path) { followPlayerToNextSong(app, path); }

}  // namespace kiv
