// SPDX-License-Identifier: GPL-3.0-or-later
// Playing: hands songs to the platform's player, pauses, seeks, keeps the
// position and what the texts are to say, and turns the player's events and other
// programs' commands into actions. Which song comes next is the queue's
// business (library/play_queue.h, playback/song_moves.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "context/playback_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

// Loads path and starts it unless paused; startSeconds > 0 seeks there once
// the player is ready. 1, or -1 when the player refuses the path.
int playSong(App& app, const std::string& path, int32_t startSeconds, bool paused);
// The player went on to path by itself: every effect of playSong but the
// load.
void songStartedByPlayer(App& app, const std::string& path);

// The player's play states, and the tags that come with them.
void onPlayerEvent(App& app, const PlayerEvent& e);
// Every command id from the window's command message: remote buttons and
// other programs' commands.
void onCommand(App& app, Command id, intptr_t param);

// The player went on to the queue's next song by itself.
void onNextSongStarted(App& app, const std::string& path);

int getVolume(App& app);
void setVolume(App& app, int volume);
void togglePause(App& app);
int32_t getPosition(App& app);
void setPosition(App& app, int32_t seconds);
void seekTo(App& app, int32_t seconds);
void applyPendingSeek(App& app);
// The player's duration, and its tags for a song whose file had none.
void refreshFromPlayer(App& app, const std::optional<TrackTags>& tags);
// The end-of-song move: shuffle or next, with the pending seek dropped.
void playNextSong(App& app, int presses = 1);

// "m:ss", "-m:ss"; minutes are never split into hours.
std::string formatTime(int32_t seconds);
// The elapsed and remaining time texts are to show seconds; the now-playing
// screen renders them after the event.
void showTime(App& app, int32_t seconds);

}  // namespace kiv
