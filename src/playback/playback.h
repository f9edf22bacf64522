// Playing: hands songs to the platform's player, pauses, seeks, keeps the
// position and the time texts, and turns the player's events and other
// programs' commands into actions. Which song comes next is the queue's
// business (library/play_queue.h, playback/song_moves.h).
#pragma once

#include <cstdint>
#include <string>

#include "graphics/surface.h"
#include "platform/platform.h"

namespace kiv {

struct App;

// The now-playing texts as pictures; the painter centres them.
struct NowPlayingTexts {
  Surface title, titleLine, album, artist;
  Surface elapsed, remaining, albumPosition;
  // The time texts last rendered, so a tick that changes nothing renders nothing.
  int32_t elapsedShown = INT32_MIN, remainingShown = INT32_MIN;
};

struct Playback {
  uint8_t Paused = 0;
  // Every change of Paused, so a later step can tell whether anything else
  // paused or resumed since it looked.
  uint32_t pauseChanges = 0;
  int32_t PositionSeconds = 0;
  int32_t DurationSeconds = 0;
  int32_t SeekTarget = 0;  // starts as the stored LastDuration
  uint8_t SeekPending = 0;
  uint8_t SongLoaded = 0;
  uint8_t NeedsPlayerTags = 0;
  std::string title;       // of the song that last started
  std::string artist, album;
  uint32_t seekCount = 0;  // every seek, so a remote can tell a jump from playing on
  std::string loadedPath;  // the song the player holds
  int playState = 0;       // the last play state the player reported
  bool playerOpen = false;
  int publishedStatus = -1;  // "Status" as last written; -1 before the first write

  // The loaded song reported "playing": an end that follows is the end of
  // the song, not a media error.
  bool songPlayed = false;
  // The song seeked in: the player's gapless hand-over no longer applies.
  bool seekedThisSong = false;
  // Songs in a row that would not play; past one cycle of the queue the
  // program stops instead of trying the same songs again.
  int32_t failedInRow = 0;
  std::string lastGoodSong;  // the last song that played, for the settings
  std::string offeredNext;   // the song the player was given to follow

  NowPlayingTexts texts;
};

// Loads path and starts it unless paused; startSeconds > 0 seeks there once
// the player is ready. 1, or -1 when the player refuses the path.
int playSong(App& app, const std::string& path, int32_t startSeconds, bool paused);
// The player went on to path by itself: every effect of playSong but the
// load.
void songStartedByPlayer(App& app, const std::string& path);

// Every command id from the window's command message: player events,
// remote buttons and other programs' commands.
void onPlayerCommand(App& app, Command id, intptr_t param);

// The player went on to the queue's next song by itself.
void onNextSongStarted(App& app, const std::string& path);

int getVolume(App& app);
void setVolume(App& app, int volume);
void togglePause(App& app);
int32_t getPosition(App& app);
void setPosition(App& app, int32_t seconds);
void seekTo(App& app, int32_t seconds);
void applyPendingSeek(App& app);
void refreshFromPlayer(App& app);
// The end-of-song move: shuffle or next, with the pending seek dropped.
void playNextSong(App& app, int presses = 1);

// "m:ss", "-m:ss"; minutes are never split into hours.
std::string formatTime(int32_t seconds);
// Renders the album position "n of m" of the queue's cursor.
void showAlbumPosition(App& app);
// Renders the elapsed and remaining time texts for secs.
void showTime(App& app, int32_t seconds);

}  // namespace kiv
