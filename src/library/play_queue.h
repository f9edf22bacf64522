// SPDX-License-Identifier: GPL-3.0-or-later
// Which song plays next: the play queue, the current song's place in it and
// in its album, and the rules that move through it. The rules are pure: they
// read the state and return the move with what the caller must then do;
// nothing here touches a player, a screen or the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "library/path_list.h"

namespace kiv {

// Invariant: QueueLength == PlayQueue.size(); with songs 0 <= QueueIndex <
// QueueLength, without them QueueIndex == 0 and the album is empty. The
// queue cursor is QueueIndex. AlbumLength == AlbumSongList.size(), and
// while AlbumIndex >= 0 the AlbumLength songs from QueueIndex - AlbumIndex
// on are AlbumSongList, in order: the cursor's album. AlbumIndex == -1
// only while no album list has been built for the queue.
struct QueueState {
  PathList PlayQueue;
  std::string QueueRoot;  // the root PlayQueue was copied from
  int32_t QueueIndex = 0;
  int32_t QueueLength = 0;
  PathList AlbumSongList;
  int32_t AlbumLength = 0;
  int32_t AlbumIndex = -1;
};

// Empty when the state keeps its invariant, else what is broken.
std::string queueInvariantBroken(const QueueState& q);

// The settings the rules read.
struct QueueRules {
  uint8_t RepeatAlbum = 0;  // 1 the album, 2 the song; above 2 acts as 0 (but shuffles in the album)
  uint8_t PlayShuffle = 0;
  uint8_t AlwaysLoadEmbedAlbumPic = 0;
};

// A move and the work it leaves to the caller, in this order: restart or
// play, look up the picture, reload the album list, turn the album flow.
struct QueueMove {
  bool moved = false;  // false: nothing happens (no queue)
  int32_t QueueIndex = 0;
  int32_t AlbumIndex = -1;
  bool restartSong = false;  // the current song from 0, nothing else moves
  std::string play;          // the song to start, when not a restart
  bool lookUpPicture = false;
  bool reloadAlbumList = false;
  bool turnAlbumFlow = false;
};

// Draws a pseudo-random number; the caller seeds it.
using RandomDraw = std::function<uint32_t()>;

QueueMove nextSongMove(const QueueState& q, const QueueRules& r);
// positionSeconds: how far the current song has played.
QueueMove previousSongMove(const QueueState& q, const QueueRules& r, int32_t positionSeconds,
                           const RandomDraw& draw);
QueueMove shuffleSongMove(const QueueState& q, const QueueRules& r, const RandomDraw& draw);
QueueMove nextAlbumMove(const QueueState& q, const QueueRules& r);
QueueMove previousAlbumMove(const QueueState& q);
// Row m of the album list.
QueueMove albumListMove(const QueueState& q, const QueueRules& r, int32_t m);
// A song picked in the album flow's list of some album; a path the queue
// lacks plays without moving the cursor.
QueueMove albumFlowMove(const QueueState& q, const std::string& path, bool currentAlbum, bool backwards);

// Puts the cursor where the move says; a move with reloadAlbumList also
// rebuilds the album list around it.
void applyQueueMove(QueueState& q, const QueueMove& m);

// A new queue from a root's songs with the cursor on song v.
void formQueue(QueueState& q, const PathList& songs, const std::string& root);
void setCursor(QueueState& q, int32_t index);
// The album list of the cursor's song: the queue's run of songs in its
// folder, so the album and the queue never disagree.
void loadAlbumOfCursor(QueueState& q);

// Equal paths, letters in either case.
bool samePathIgnoringCase(std::string_view a, std::string_view b);

// The position of the last song equal to path, letters in either case; -1
// when none is.
int32_t findSongIgnoringCase(const PathList& songs, const std::string& path);

// The song at the cursor, "" without a queue.
std::string cursorSong(const QueueState& q);

// The repeat button: 0 -> 1 -> 2 -> 0; a stored value above 2 goes to 0.
uint8_t nextRepeatMode(uint8_t repeatAlbum);

// How many songs the end-of-song rule cycles through before it comes back
// to where it began: one when repeating the song, the album when repeating
// it, else the whole queue.
int32_t songsInCycle(const QueueState& q, const QueueRules& r);

// A C-library style generator: seeded per draw sequence from the tick count.
class TickRandom {
 public:
  explicit TickRandom(uint32_t seed) : state_(seed) {}
  uint32_t operator()() {
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFF;
  }

 private:
  uint32_t state_;
};

}  // namespace kiv
