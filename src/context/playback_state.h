// SPDX-License-Identifier: GPL-3.0-or-later
// What playback keeps between events: the song loaded, its position and
// tags, the play state, and the now-playing texts as pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/surface.h"
#include "platform/platform.h"

namespace kiv {

// The now-playing texts as pictures; the now-playing screen renders them
// from what playback keeps, and its painter centres them.
struct NowPlayingTexts {
  Surface title, titleLine, album, artist;
  Surface elapsed, remaining, albumPosition;
  Surface message;  // the player's message (playback/player_message.h)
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
  std::string title;  // of the song that last started
  std::string artist, album;
  uint32_t seekCount = 0;                // every seek, so a remote can tell a jump from playing on
  std::string loadedPath;                // the song the player holds
  std::optional<PlayerState> playState;  // the last one the player reported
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
  // What the player's message tells of (playback/player_message.h): the
  // sound output's state, and the song that last would not play until one
  // plays.
  AudioOutput audioOutput = AudioOutput::Ok;
  std::string unplayable;

  NowPlayingTexts texts;
};

}  // namespace kiv
