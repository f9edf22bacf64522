// Playback state and the operations the rest of the program calls. The
// player itself (GStreamer) joins later; until then the volume is kept here
// and the song operations change nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace kiv {

struct App;

struct Playback {
  uint8_t Paused = 0;
  int32_t PositionSeconds = 0;
  int32_t DurationSeconds = 0;
  int32_t SeekTarget = 0;  // starts as the stored LastDuration
  uint8_t SeekPending = 0;
  uint8_t SongLoaded = 0;
  int volume = 80;
};

// Every command id from the window's command message: player events,
// remote buttons and other programs' commands.
void onPlayerCommand(App& app, Command id, intptr_t param);

// The player went on to the queue's next song by itself.
void onNextSongStarted(App& app, const std::string& path);

int getVolume(App& app);
void setVolume(App& app, int volume);
void togglePause(App& app);
void seekTo(App& app, int32_t seconds);
void showTime(App& app, int32_t seconds);
int32_t getPosition(App& app);

}  // namespace kiv
