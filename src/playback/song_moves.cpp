// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/song_moves.h"

#include <fcntl.h>
#include <unistd.h>

#include "context/app.h"
#include "library/path.h"
#include "playback/playback.h"

namespace kiv {

namespace {

// AlreadyPlaying is for the gapless hand-over, where a load would start the song a second time.
enum class Start { Load, AlreadyPlaying };
enum class Glides { Stop, Keep };

bool canOpenForReading(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting when the path is a named pipe without a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// A song handed over for the gapless start must be sound: a failing next
// song ends the current one early in the player. A song the file reader
// cannot measure takes the stop-and-load way.
bool measuresAsAudio(App& app, const std::string& path) {
  MediaInfoReader* reader = app.sharedReader.get();
  if (!reader) return false;
  // The reader is shared, so the lock covers open, measurement and close as one step. The close
  // also runs after a failed open.
  std::lock_guard hold(reader->objectLock());
  bool audio = reader->open(path) && reader->durationMs() > 0;
  reader->close();
  return audio;
}

// The current song from 0, the player keeping it.
void restartCurrentSong(App& app) {
  MediaPlayer& player = app.platform.player();
  player.stop();
  // Played again from its file: an end before "playing" is its failure.
  app.playback.songPlayed = false;
  if (!app.playback.Paused) player.play();
  player.setPosition(0);
  app.playback.PositionSeconds = 0;
  showTime(app, 0);
}

// The screens follow the rebuilt album list and its position text.
void albumListRebuilt(App& app) {
  app.stale.albumList = true;
  app.stale.albumPosition = true;
}

void runMove(App& app, const QueueMove& m, bool paused, Start start, Glides glides) {
  if (!m.moved) return;
  applyQueueMove(app.queue, m);
  if (m.restartSong)
    restartCurrentSong(app);
  else if (start == Start::Load)
    playSong(app, m.play, 0, paused);
  else
    songStartedByPlayer(app, m.play);
  if (m.lookUpPicture) app.stale.songPicture = m.play;
  if (m.reloadAlbumList) albumListRebuilt(app);
  if (m.turnAlbumFlow) app.stale.playingAlbum = true;
  if (glides == Glides::Stop) app.stale.glides = true;
  offerNextSong(app);
}

// Moves presses steps, each from where the one before left the queue; the
// last runs with the work every step left, so only its song is loaded.
void runSteps(App& app, int presses, const std::function<QueueMove(bool first)>& step) {
  QueueMove m = step(true);
  bool picture = false, albumList = false, flow = false;
  for (int i = 1; i < presses && m.moved; ++i) {
    applyQueueMove(app.queue, m);
    picture |= m.lookUpPicture;
    albumList |= m.reloadAlbumList;
    flow |= m.turnAlbumFlow;
    m = step(false);
  }
  m.lookUpPicture |= picture;
  m.reloadAlbumList |= albumList;
  m.turnAlbumFlow |= flow;
  runMove(app, m, app.playback.Paused, Start::Load, Glides::Stop);
}

// The generator lives inside the returned function, so several draws for one move continue the
// same sequence.
RandomDraw tickRandom(App& app) {
  // Seeded afresh for every shuffle, from the tick count.
  return [rng = TickRandom(app.platform.clock().tickCount())]() mutable { return rng(); };
}

}  // namespace

QueueRules queueRules(const App& app) {
  return {app.settings.RepeatAlbum, app.settings.PlayShuffle, app.settings.AlwaysLoadEmbedAlbumPic};
}

std::string currentSongPath(const App& app) { return cursorSong(app.queue); }

void loadAlbumList(App& app) {
  loadAlbumOfCursor(app.queue);
  albumListRebuilt(app);
}

void playFromSongList(App& app, int row) {
  Library& lib = app.library;
  if (row < 0 || row >= lib.RootSongCount || row >= static_cast<int>(lib.RootSongList.size())) return;
  writeLastFolder(app.platform.settings(), lib.RootFolder);
  // The same root searched again may have found other songs: the row is
  // the list's, so the queue must be too.
  if (lib.RootFolder != app.queue.QueueRoot || lib.RootSongList != app.queue.PlayQueue) {
    formQueue(app.queue, lib.RootSongList, lib.RootFolder);
    app.stale.albumFlowList = true;
  }
  setCursor(app.queue, row);
  app.stale.glides = true;
  app.playback.SeekPending = 0;
  app.playback.failedInRow = 0;
  const std::string path = cursorSong(app.queue);
  playSong(app, path, 0, false);
  app.stale.songPicture = path;
  app.debug("loaded album");
  // A song picked from the list comes with its cover, not the track list
  // the player was left on.
  app.nowPlaying.trackListShown = false;
  loadAlbumList(app);
  app.debug("loaded album list");
  app.queue.QueueRoot = lib.RootFolder;
  offerNextSong(app);
}

void playFromAlbumList(App& app, int row) {
  QueueMove m = albumListMove(app.queue, queueRules(app), row);
  if (!m.moved) return;
  app.playback.SeekPending = 0;
  app.playback.failedInRow = 0;
  runMove(app, m, false, Start::Load, Glides::Keep);
}

void playFromAlbumFlow(App& app, const std::string& path, bool currentAlbum, bool backwards) {
  QueueMove m = albumFlowMove(app.queue, path, currentAlbum, backwards);
  if (!m.moved) return;
  app.playback.SeekPending = 0;
  app.playback.failedInRow = 0;
  runMove(app, m, false, Start::Load, Glides::Keep);
}

void nextSong(App& app, int presses) {
  app.playback.SeekPending = 0;
  runSteps(app, presses, [&](bool) { return nextSongMove(app.queue, queueRules(app)); });
}

void previousSong(App& app, int presses) {
  Playback& p = app.playback;
  p.SeekPending = 0;
  p.PositionSeconds = getPosition(app);
  app.debug("Prev %d", p.PositionSeconds);
  RandomDraw draw = tickRandom(app);
  // Only the song playing now has played for a while.
  runSteps(app, presses, [&](bool first) {
    return previousSongMove(app.queue, queueRules(app), first ? p.PositionSeconds : 0, draw);
  });
}

void shuffleSong(App& app, int presses) {
  RandomDraw draw = tickRandom(app);
  runSteps(app, presses, [&](bool) { return shuffleSongMove(app.queue, queueRules(app), draw); });
}

void nextAlbum(App& app) {
  app.playback.SeekPending = 0;
  runMove(app, nextAlbumMove(app.queue, queueRules(app)), app.playback.Paused, Start::Load,
          Glides::Stop);
}

void previousAlbum(App& app) {
  app.playback.SeekPending = 0;
  runMove(app, previousAlbumMove(app.queue), app.playback.Paused, Start::Load, Glides::Stop);
}

void setRepeatMode(App& app, uint8_t mode) {
  app.settings.RepeatAlbum = mode;
  writeSetting(app.platform.settings(), "RepeatAlbum", app.settings.RepeatAlbum);
  // The repeat mode is one of the rules for the next song, so the song already offered may no
  // longer be the right one.
  offerNextSong(app);
}

void setShuffle(App& app, bool on) {
  app.settings.PlayShuffle = on ? 1 : 0;
  writeSetting(app.platform.settings(), "PlayShuffle", app.settings.PlayShuffle);
  // With shuffle on, this withdraws the offer, because offerNextSong then settles on an empty
  // path.
  offerNextSong(app);
}

void cycleRepeat(App& app) { setRepeatMode(app, nextRepeatMode(app.settings.RepeatAlbum)); }

void toggleShuffle(App& app) { setShuffle(app, app.settings.PlayShuffle != 1); }

void resumeLastSong(App& app) {
  Library& lib = app.library;
  const Settings& s = app.settings;
  app.debug("Reload %s %d %d", s.LastMusic.c_str(), app.queue.QueueIndex, lib.RootSongCount);
  if (lib.RootSongCount == 0) return;
  bool readable = canOpenForReading(s.LastMusic);
  app.debug("%s %d", s.LastMusic.c_str(), readable ? 1 : 0);
  if (!readable) return;
  // Found first, so a song no longer under the root leaves the queue as it was.
  int32_t index = findSongIgnoringCase(lib.RootSongList, s.LastMusic);
  if (index < 0) return;
  formQueue(app.queue, lib.RootSongList, lib.RootFolder);
  app.debug("Reload %s", lib.songListTitle.c_str());
  app.stale.albumFlowList = true;
  setCursor(app.queue, index);
  playSong(app, s.LastMusic, static_cast<int32_t>(s.LastDuration), s.LastPaused != 0);
  app.stale.songPicture = s.LastMusic;
  app.lists.viewMode = ViewMode::PlayerView;
  loadAlbumList(app);
  offerNextSong(app);
}

// Without a loaded song the path is empty. A loaded song with no failures is kept with its own
// position; during a run of failures the result falls back to the last good song, and without one
// to what the settings already hold.
RememberedSong songToRemember(const App& app) {
  const Playback& p = app.playback;
  RememberedSong now{p.SongLoaded ? currentSongPath(app) : std::string(), p.Paused != 0,
                     static_cast<uint32_t>(p.PositionSeconds)};
  if (!p.SongLoaded || p.failedInRow == 0) return now;
  // PositionSeconds does not belong to this earlier song, so it is remembered from its start.
  if (!p.lastGoodSong.empty()) return {p.lastGoodSong, p.Paused != 0, 0};
  return {app.settings.LastMusic, app.settings.LastPaused != 0, app.settings.LastDuration};
}

void offerNextSong(App& app) {
  Playback& p = app.playback;
  std::string next;
  // Shuffle and seeks take the stop-and-load way; so does a song the
  // cursor is not on.
  if (p.SongLoaded && app.settings.PlayShuffle != 1 && !p.SeekPending && !p.seekedThisSong &&
      p.loadedPath == cursorSong(app.queue)) {
    QueueMove m = nextSongMove(app.queue, queueRules(app));
    // The file is measured last, as that opens it; the cheaper tests rule out most unsuitable
    // moves first. A restart of the same song is not offered.
    if (m.moved && !m.restartSong && folderOfPath(m.play) == folderOfPath(p.loadedPath) &&
        measuresAsAudio(app, m.play))
      next = m.play;
  }
  // This runs after every move and mode change, so the player is told just when the answer
  // differs. An empty path takes an earlier offer back.
  if (next == p.offeredNext) return;
  p.offeredNext = next;
  app.platform.player().setNextSong(next);
}

void followPlayerToNextSong(App& app, const std::string& path) {
  QueueMove m = nextSongMove(app.queue, queueRules(app));
  // The player has used up the offer. If it stayed recorded, a later offer of the same path would
  // look as if it had already been made.
  app.playback.offeredNext.clear();
  // The move is worked out afresh and must still lead to the song the player started, from the
  // song that was loaded before it.
  if (m.moved && !m.restartSong && m.play == path && app.playback.loadedPath == cursorSong(app.queue)) {
    runMove(app, m, false, Start::AlreadyPlaying, Glides::Stop);
    return;
  }
  // The queue moved on since the offer: it decides what plays.
  playNextSong(app);
}

}  // namespace kiv
