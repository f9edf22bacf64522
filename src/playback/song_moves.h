// SPDX-License-Identifier: GPL-3.0-or-later
// The moves through the play queue that start a song: the list picks, next,
// previous, shuffle, the album moves and the resume of the last song. The
// queue rules decide; these run what they decide on the App.
#pragma once

#include <string>

#include "library/play_queue.h"

namespace kiv {

struct App;

void playFromSongList(App& app, int row);
void playFromAlbumList(App& app, int row);
void playFromAlbumFlow(App& app, const std::string& path, bool currentAlbum, bool backwards);
// The album list around the cursor's song, its scroll limits and its
// position text.
void loadAlbumList(App& app);
// presses: the button pressed that many times in a row (a remote's presses
// that waited together); only the song where the moves end is loaded.
void nextSong(App& app, int presses = 1);
void previousSong(App& app, int presses = 1);
void shuffleSong(App& app, int presses = 1);
void nextAlbum(App& app);
void previousAlbum(App& app);
void cycleRepeat(App& app);
// Repeat mode 0, 1 or 2; shuffle on or off. Both are kept in the settings.
void setRepeatMode(App& app, uint8_t mode);
void setShuffle(App& app, bool on);
void toggleShuffle(App& app);
void resumeLastSong(App& app);

// The settings the queue rules read.
QueueRules queueRules(const App& app);
// The path of the queue's current song; empty when there is none.
std::string currentSongPath(const App& app);
// What the settings keep of the last song at exit: the queue's song, or,
// while the songs in a row fail, the last one that played.
struct RememberedSong {
  std::string path;  // empty when no song was ever loaded
  bool paused = false;
  uint32_t positionSeconds = 0;
};
RememberedSong songToRemember(const App& app);
// Tells the player which song follows the current one without a gap: the
// queue's next song when nothing but the end of this one leads there and
// it is in the same folder, else none.
void offerNextSong(App& app);
// The player went on to path, the song it was offered: the queue follows
// with every effect of a song start but the load.
void followPlayerToNextSong(App& app, const std::string& path);

}  // namespace kiv
