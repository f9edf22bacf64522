// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/remote_control.h"

#include <algorithm>
#include <cstdio>

#include "context/app.h"
#include "device/power.h"
#include "playback/playback.h"
#include "playback/song_moves.h"

namespace kiv {

namespace {

// Turns requests from outside into player actions, and the player's state into the snapshot that
// remote clients see. onRemoteRequest checks each request against what is loaded, then acts
// through runCommand or calls the seek, repeat and shuffle functions directly. trackIdOf ties the
// two directions together: the id that playerSnapshot sends out is the one a SetPosition must
// bring back. Outside, times are in microseconds; playback counts whole seconds.
constexpr int64_t UsPerSecond = 1000000;

bool playing(const App& app) { return app.playback.SongLoaded && !app.playback.Paused; }

// A position past the song's end moves on, as a remote's seek there means.
void seekWithin(App& app, int64_t targetUs) {
  const int32_t duration = app.playback.DurationSeconds;
  if (targetUs < 0) targetUs = 0;
  // With a duration of 200 s, a target of 199,999,999 seeks to second 199 and 200,000,000 runs
  // RemoteNext. A duration of 0 has no end to pass, so the target goes to seekTo.
  if (duration > 0 && targetUs >= duration * UsPerSecond) {
    runCommand(app, Command::RemoteNext, 0);
    return;
  }
  seekTo(app, static_cast<int32_t>(targetUs / UsPerSecond));
}

bool isRemoteKey(Command id) {
  using enum Command;
  return id == RemotePlayPause || id == RemoteNext || id == RemotePrevious || id == RemoteNextIfLoaded;
}

}  // namespace

void runCommand(App& app, Command id, intptr_t param) {
  if (isRemoteKey(id)) remoteKeyStep(app);
  onCommand(app, id, param);
}

void startRemoteControl(App& app) {
  if (!app.platform.remote().start(app.loop().offerer()))
    app.log.write("No session bus: running without remote control");
}

void stopRemoteControl(App& app) { app.platform.remote().stop(); }

// The path's FNV-1a hash: the same song keeps its name, another gets another.
std::string trackIdOf(const std::string& path) {
  if (path.empty()) return {};
  uint64_t hash = 14695981039346656037ull;
  // The bytes are unsigned so that those above 0x7F are not sign-extended into the hash; the
  // product wraps at 64 bits, as FNV-1a wants.
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  // The prefix takes 16 characters, the hash 16 hex digits and the end one NUL: 33 of the 40.
  char id[40];
  std::snprintf(id, sizeof id, "/org/kiv/track/t%016llx", static_cast<unsigned long long>(hash));
  return id;
}

PlayerSnapshot playerSnapshot(const App& app) {
  const Playback& p = app.playback;
  PlayerSnapshot s;
  s.loaded = p.SongLoaded != 0;
  s.paused = p.Paused != 0;
  if (s.loaded) {
    s.path = p.loadedPath;
    s.trackId = trackIdOf(p.loadedPath);
    s.title = p.title;
    s.artist = p.artist;
    s.album = p.album;
    s.coverPath = app.nowPlaying.coverPath;
    s.trackNumber = app.queue.AlbumIndex + 1;
    // The 64-bit constant widens the product; in 32 bits it would overflow beyond 2147 s.
    s.lengthUs = p.DurationSeconds * UsPerSecond;
    s.positionUs = p.PositionSeconds * UsPerSecond;
  }
  s.volume = static_cast<int32_t>(app.settings.MusicVolume & 0xFF);
  s.repeat = app.settings.RepeatAlbum;
  s.shuffle = app.settings.PlayShuffle == 1;
  // Both depend on the queue holding something, not on the place in it.
  s.canGoNext = s.canGoPrevious = app.queue.QueueLength > 0;
  s.seeks = p.seekCount;
  return s;
}

void publishRemoteState(App& app) { app.platform.remote().publish(playerSnapshot(app)); }

void onRemoteRequest(App& app, const RemoteRequestEvent& r) {
  Playback& p = app.playback;
  switch (r.request) {
    // Neither toggles the other way: a lock screen's or a call's stop must
    // never start the music.
    case RemoteRequest::Play:
      if (p.SongLoaded && p.Paused) runCommand(app, Command::RemotePlayPause, 0);
      break;
    case RemoteRequest::Pause:
      if (playing(app)) runCommand(app, Command::RemotePlayPause, 0);
      break;
    case RemoteRequest::Seek:
      // The value is an offset: at 10 s, -15,000,000 gives -5,000,000, which seekWithin raises to
      // 0.
      if (p.SongLoaded) seekWithin(app, p.PositionSeconds * UsPerSecond + r.value);
      break;
    case RemoteRequest::SetPosition:
      // A position meant for a song that has gone is stale.
      if (!p.SongLoaded || r.trackId != trackIdOf(p.loadedPath) || r.value < 0) break;
      // Unlike Seek, a position past the end is dropped and does not move to the next song.
      if (p.DurationSeconds > 0 && r.value > p.DurationSeconds * UsPerSecond) break;
      seekTo(app, static_cast<int32_t>(r.value / UsPerSecond));
      break;
    case RemoteRequest::Repeat:
      // The range is checked before the cast, which would turn 256 into 0.
      if (r.value >= 0 && r.value <= 2) setRepeatMode(app, static_cast<uint8_t>(r.value));
      app.repaintNeeded = true;
      break;
    case RemoteRequest::Shuffle:
      setShuffle(app, r.value != 0);
      app.repaintNeeded = true;
      break;
    // Kept as the volume bar keeps what it set.
    case RemoteRequest::Volume:
      runCommand(app, Command::SetVolume, static_cast<intptr_t>(std::clamp<int64_t>(r.value, 0, 100)));
      runCommand(app, Command::SaveVolume, 0);
      app.repaintNeeded = true;
      break;
  }
}

}  // namespace kiv
