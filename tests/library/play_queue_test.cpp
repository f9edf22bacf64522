// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/play_queue.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Three albums: A has songs 0..2, B 3..4, C 5..6.
const PathList Songs = {"/m/A/1.mp3", "/m/A/2.mp3", "/m/A/3.mp3", "/m/B/1.mp3",
                        "/m/B/2.mp3", "/m/C/1.mp3", "/m/C/2.mp3"};

// Takes an index from 0 to 6 into Songs. The queue is formed first because the cursor is a place
// in it. queueAt(4) stands on B's second song: queue index 4, album list 3..4, index 1 within the
// album.
QueueState queueAt(int32_t index) {
  QueueState q;
  formQueue(q, Songs, "/m");
  setCursor(q, index);
  return q;
}

// Always the same number: shows the draw loop does not hang.
RandomDraw constant(uint32_t v) {
  return [v] { return v; };
}

enum class Op { Next, Previous, NextAlbum, PreviousAlbum };

// One row is a start, a rule and the expected landing place. position is passed on only for
// Op::Previous, and albumChanges is not looked at when to is -1.
struct Case {
  const char* name;
  Op op;
  int32_t from;
  uint8_t repeat;
  int32_t position;  // seconds into the song, for previous
  int32_t to;        // -1: the current song restarts
  bool albumChanges;
};

// The repeat column holds 0 for none, 1 for album and 2 for song. From song 6, next goes to 0
// without repeat, but to 5, the first song of C, with repeat album.
const Case Cases[] = {
    {"next within the album", Op::Next, 1, 0, 0, 2, false},
    {"next at the album's end enters the next album", Op::Next, 2, 0, 0, 3, true},
    {"next at the queue's end wraps to its first song", Op::Next, 6, 0, 0, 0, true},
    {"repeat album: next at the album's end starts it over", Op::Next, 2, 1, 0, 0, false},
    {"repeat album: also in the queue's last album", Op::Next, 6, 1, 0, 5, false},
    {"repeat song: next restarts", Op::Next, 1, 2, 0, -1, false},
    {"stored repeat 3 acts as none for next", Op::Next, 2, 3, 0, 3, true},
    {"previous within the first 2 s goes back", Op::Previous, 1, 0, 2, 0, false},
    {"previous after 2 s restarts", Op::Previous, 1, 0, 3, -1, false},
    {"previous after 2 s restarts whatever the repeat", Op::Previous, 3, 1, 30, -1, false},
    {"previous on the queue's first song plays its last", Op::Previous, 0, 0, 0, 6, true},
    {"previous on an album's first song enters the one before", Op::Previous, 3, 0, 0, 2, true},
    {"repeat album: previous still leaves the album", Op::Previous, 3, 1, 0, 2, true},
    {"repeat song: previous restarts", Op::Previous, 4, 2, 0, -1, false},
    {"stored repeat 3 acts as none for previous", Op::Previous, 3, 3, 0, 2, true},
    {"next album", Op::NextAlbum, 0, 0, 0, 3, true},
    {"next album at the last album plays the queue's first song", Op::NextAlbum, 5, 0, 0, 0, true},
    {"repeat album: next album starts the same album over", Op::NextAlbum, 1, 1, 0, 0, false},
    {"repeat song: next album plays the album's last song", Op::NextAlbum, 0, 2, 0, 2, false},
    {"stored repeat 3 acts as none for next album", Op::NextAlbum, 4, 3, 0, 5, true},
    {"previous album", Op::PreviousAlbum, 4, 0, 0, 0, true},
    {"previous album at the first plays the last album's first song", Op::PreviousAlbum, 1, 0, 0, 5,
     true},
    {"previous album ignores repeat", Op::PreviousAlbum, 6, 2, 0, 3, true},
};

// Only the repeat rule varies here; the other two stay 0. previousSongMove also takes a draw, so
// it gets a constant one to keep the result repeatable. previousAlbumMove takes no rules at all,
// which is why repeat cannot affect it.
QueueMove run(const QueueState& q, const Case& c) {
  QueueRules r{c.repeat, 0, 0};
  switch (c.op) {
    case Op::Next: return nextSongMove(q, r);
    case Op::Previous: return previousSongMove(q, r, c.position, constant(0));
    case Op::NextAlbum: return nextAlbumMove(q, r);
    case Op::PreviousAlbum: return previousAlbumMove(q);
  }
  // Each enumerator returns above; this return serves a value outside the enum, which would
  // otherwise run off the end of the function.
  return {};
}

}  // namespace

TEST(PlayQueue, MovesFollowTheRepeatModeAtAlbumAndQueueEnds) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.name);
    QueueState q = queueAt(c.from);
    QueueMove m = run(q, c);
    // A failed ASSERT leaves the whole test, so the rows after it are not run, while a failed
    // EXPECT lets them go on.
    ASSERT_TRUE(m.moved);
    // The move functions take the queue as const and only describe the step; the cursor changes
    // here. The checks on q below therefore need this call first.
    applyQueueMove(q, m);
    EXPECT_EQ(queueInvariantBroken(q), "");
    // A restart is still a move, but applying it must leave the cursor where it began.
    if (c.to < 0) {
      EXPECT_TRUE(m.restartSong);
      EXPECT_EQ(q.QueueIndex, c.from);
      continue;
    }
    EXPECT_FALSE(m.restartSong);
    EXPECT_EQ(q.QueueIndex, c.to);
    // The cast is sound because negative targets have left through the continue above.
    EXPECT_EQ(m.play, Songs[static_cast<size_t>(c.to)]);
    EXPECT_EQ(m.reloadAlbumList, c.albumChanges);
    // Another album always brings its picture; within one only on request.
    EXPECT_EQ(m.lookUpPicture, c.albumChanges);
    // The move carries both a path and an index; this shows that they name the same song once
    // applied.
    EXPECT_EQ(cursorSong(q), m.play);
  }
}

TEST(PlayQueue, TheEmbeddedPictureSettingLooksUpEverySongsPicture) {
  // The step from 0 to 1 stays inside album A, where no picture is looked up by default, so only
  // the third rule can make the difference.
  QueueState q = queueAt(0);
  EXPECT_TRUE(nextSongMove(q, {0, 0, 1}).lookUpPicture);
  EXPECT_FALSE(nextSongMove(q, {0, 0, 0}).lookUpPicture);
}

TEST(PlayQueue, ShuffleNeverRepeatsTheCurrentSongAndStaysInTheAlbumWhenRepeating) {
  TickRandom rng(12345);
  // The generator is captured by reference so that its state moves on from draw to draw, through
  // all 4 times 200 moves.
  RandomDraw draw = [&rng] { return rng(); };
  for (uint8_t repeat : {0, 1, 2, 3}) {
    QueueState q = queueAt(0);
    for (int i = 0; i < 200; ++i) {
      int32_t before = q.QueueIndex;
      // Despite its name this holds the path of the album's first song, which differs for each
      // album. It is a copy, since applying the move may replace the list.
      std::string folder(q.AlbumSongList.front());
      QueueMove m = shuffleSongMove(q, {repeat, 1, 0}, draw);
      applyQueueMove(q, m);
      ASSERT_NE(q.QueueIndex, before);
      ASSERT_EQ(queueInvariantBroken(q), "");
      // A stored 3 counts as album shuffle here, unlike in the plain next and previous moves,
      // where it acts as none.
      if (repeat != 0) {
        EXPECT_EQ(q.AlbumSongList.front(), folder) << "album shuffle left the album";
        EXPECT_FALSE(m.reloadAlbumList);
      }
    }
  }
}

// A draw that is stuck on the current song must neither loop for ever nor stop playback. With one
// song that song is played again; with two, the other one is taken, here 6 instead of 5.
TEST(PlayQueue, ShuffleWithOneSongReplaysItAndAStuckGeneratorStillEnds) {
  QueueState one;
  formQueue(one, {"/m/A/1.mp3"}, "/m");
  setCursor(one, 0);
  QueueMove m = shuffleSongMove(one, {0, 1, 0}, constant(0));
  EXPECT_EQ(m.play, "/m/A/1.mp3");
  QueueState c = queueAt(5);                       // C's first song; album C has two
  m = shuffleSongMove(c, {1, 1, 0}, constant(0));  // 0 is the current album index
  EXPECT_EQ(m.QueueIndex, 6);
}

TEST(PlayQueue, WithoutAQueueNothingMoves) {
  QueueState q;
  // An empty queue counts as a sound state, so the check must not report it as broken.
  EXPECT_EQ(queueInvariantBroken(q), "");
  QueueRules r;
  EXPECT_FALSE(nextSongMove(q, r).moved);
  EXPECT_FALSE(previousSongMove(q, r, 0, constant(1)).moved);
  EXPECT_FALSE(shuffleSongMove(q, {0, 1, 0}, constant(1)).moved);
  EXPECT_FALSE(nextAlbumMove(q, r).moved);
  EXPECT_FALSE(previousAlbumMove(q).moved);
  EXPECT_FALSE(albumListMove(q, r, 0).moved);
  EXPECT_EQ(cursorSong(q), "");
}

TEST(PlayQueue, AlbumListAndAlbumFlowPicks) {
  QueueState q = queueAt(3);
  // The last argument counts within the album: B starts at 3, so 1 means queue index 3 + 1 = 4. B
  // has only the indexes 0 and 1, so 2 is refused.
  QueueMove m = albumListMove(q, {}, 1);
  EXPECT_EQ(m.QueueIndex, 4);
  EXPECT_FALSE(albumListMove(q, {}, 2).moved);  // beyond the album's end
  // Another album, found ignoring case, by walking forwards.
  m = albumFlowMove(q, "/M/c/2.MP3", false, false);
  // The list move above was never applied, so the walk began at 3. Applying this one puts the
  // cursor on 6 for the next case.
  applyQueueMove(q, m);
  EXPECT_EQ(q.QueueIndex, 6);
  EXPECT_TRUE(m.reloadAlbumList);
  EXPECT_EQ(queueInvariantBroken(q), "");
  // Walking the wrong way finds nothing: the song plays, the cursor stays.
  m = albumFlowMove(q, "/m/C/9.mp3", false, true);
  // Play and index part ways here: the path is handed on as given, while the index stays on 6.
  EXPECT_EQ(m.play, "/m/C/9.mp3");
  EXPECT_EQ(m.QueueIndex, 6);
  EXPECT_FALSE(m.reloadAlbumList);
}

TEST(PlayQueue, InvariantCheckNamesABrokenAlbum) {
  QueueState q = queueAt(4);
  q.AlbumSongList = {"/m/B/other.mp3", q.AlbumSongList[1]};
  EXPECT_NE(queueInvariantBroken(q), "");
  // Formed afresh so that the second fault is tested alone. Index 5 is C's first song, while the
  // album list still holds B.
  q = queueAt(4);
  q.QueueIndex = 5;  // moved without the album index
  EXPECT_NE(queueInvariantBroken(q), "");
}

// A stored 3 goes straight to 0, so one press brings it back into the cycle 0, 1, 2.
TEST(PlayQueue, RepeatButtonCyclesAndTurnsAStoredThreeOff) {
  EXPECT_EQ(nextRepeatMode(0), 1);
  EXPECT_EQ(nextRepeatMode(1), 2);
  EXPECT_EQ(nextRepeatMode(2), 0);
  EXPECT_EQ(nextRepeatMode(3), 0);
}
