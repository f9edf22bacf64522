// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/play_queue.h"

#include <algorithm>

#include "library/path.h"
#include "library/path_order.h"

namespace kiv {

namespace {

// Where the cursor stands, with the album around it.
struct Spot {
  int32_t index = 0;       // in the queue
  int32_t albumStart = 0;  // queue index of the album's first song
  int32_t albumLength = 0;
  int32_t albumIndex() const { return index - albumStart; }
};

// Folders are compared byte for byte, so "/m/A" and "/m/a" are two albums, although
// samePathIgnoringCase would call them equal.
bool sameFolder(const PathList& queue, size_t a, size_t b) {
  return folderOfPath(queue[a]) == folderOfPath(queue[b]);
}

// An album is an unbroken run of songs in one folder. With "/a/1", "/a/2", "/b/1", "/a/3" the run
// around index 1 starts at 0, and index 3 is an album of its own.
int32_t runStart(const PathList& queue, int32_t index) {
  while (index > 0 && sameFolder(queue, static_cast<size_t>(index - 1), static_cast<size_t>(index)))
    --index;
  return index;
}

// Gives one past the run's last song, so runEnd minus runStart is the album's length.
int32_t runEnd(const PathList& queue, int32_t index) {
  int32_t last = static_cast<int32_t>(queue.size()) - 1;
  while (index < last && sameFolder(queue, static_cast<size_t>(index), static_cast<size_t>(index + 1)))
    ++index;
  return index + 1;
}

// Takes the stored album while there is one and measures the run in the queue only when AlbumIndex
// is negative. With QueueIndex 7, AlbumIndex 2 and AlbumLength 5 the album covers queue songs 5 to
// 9.
Spot spotOf(const QueueState& q) {
  if (q.AlbumIndex >= 0) return {q.QueueIndex, q.QueueIndex - q.AlbumIndex, q.AlbumLength};
  int32_t start = runStart(q.PlayQueue, q.QueueIndex);
  return {q.QueueIndex, start, runEnd(q.PlayQueue, q.QueueIndex) - start};
}

// A stored repeat mode above 2 acts as no repeat for next and previous.
uint8_t repeatMode(const QueueRules& r) { return r.RepeatAlbum > 2 ? 0 : r.RepeatAlbum; }

// The base of the other moves: it sets moved and keeps the cursor. A default QueueMove has moved
// false, which applyQueueMove ignores.
QueueMove stay(const QueueState& q) {
  QueueMove m;
  m.moved = true;
  m.QueueIndex = q.QueueIndex;
  m.AlbumIndex = q.AlbumIndex;
  return m;
}

QueueMove restart(const QueueState& q) {
  QueueMove m = stay(q);
  m.restartSong = true;
  return m;
}

// Plays queue song `index`, standing `albumIndex` into its album.
QueueMove playAt(const QueueState& q, int32_t index, int32_t albumIndex, bool picture) {
  QueueMove m = stay(q);
  m.QueueIndex = index;
  m.AlbumIndex = albumIndex;
  m.play = q.PlayQueue[static_cast<size_t>(index)];
  m.lookUpPicture = picture;
  return m;
}

// Into another album: the picture, the album list and the flow follow.
QueueMove playInOtherAlbum(const QueueState& q, int32_t index) {
  // The album position is measured in the queue, since the stored album fields may still describe
  // the album being left.
  QueueMove m = playAt(q, index, index - runStart(q.PlayQueue, index), true);
  m.reloadAlbumList = true;
  m.turnAlbumFlow = true;
  return m;
}

// The spot may differ from the queue's cursor: nextAlbumMove passes the album's last song, and the
// rules here then go on from that one.
QueueMove nextFrom(const QueueState& q, const Spot& s, const QueueRules& r) {
  const bool picture = r.AlwaysLoadEmbedAlbumPic != 0;
  const uint8_t repeat = repeatMode(r);
  if (repeat == 2) {
    // Next album first moves to the album's last song: that one restarts.
    return s.index == q.QueueIndex ? restart(q) : playAt(q, s.index, s.albumIndex(), picture);
  }
  bool albumEnds = s.albumIndex() + 1 >= s.albumLength;
  if (albumEnds && repeat == 1) return playAt(q, s.albumStart, 0, picture);
  // The queue's end must be tested before the album's, as index + 1 would lie outside the queue.
  // In a queue of 10, song 9 leads to song 0.
  if (s.index == q.QueueLength - 1) return playInOtherAlbum(q, 0);
  if (albumEnds) return playInOtherAlbum(q, s.index + 1);
  return playAt(q, s.index + 1, s.albumIndex() + 1, picture);
}

// r = draw mod n until it differs from `current`; one song has nothing
// else to draw and plays again.
int32_t drawOtherThan(int32_t current, int32_t n, const RandomDraw& draw) {
  if (n <= 1) return 0;
  // A generator stuck on one value must not hold the program.
  for (int tries = 0; tries < 1000; ++tries) {
    auto r = static_cast<int32_t>(draw() % static_cast<uint32_t>(n));
    if (r != current) return r;
  }
  // Reached when 1000 draws all hit current; the neighbour still differs from it, wrapping from n
  // - 1 to 0.
  return (current + 1) % n;
}

}  // namespace

// Each path has its own position, because the two cases of a letter can differ in UTF-8 length.
// Both must end together, so a prefix is not equal.
bool samePathIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (lowerCaseCodePoint(nextCodePoint(a, i)) != lowerCaseCodePoint(nextCodePoint(b, j))) return false;
  return i == a.size() && j == b.size();
}

// The order of the checks matters: sizes and ranges come first, because the later checks index the
// lists with these values.
std::string queueInvariantBroken(const QueueState& q) {
  if (q.QueueLength != static_cast<int32_t>(q.PlayQueue.size()))
    return "QueueLength is not the queue's size";
  if (q.AlbumLength != static_cast<int32_t>(q.AlbumSongList.size()))
    return "AlbumLength is not the album's size";
  if (q.QueueLength == 0) {
    if (q.QueueIndex != 0 || q.AlbumLength != 0 || q.AlbumIndex != -1)
      return "an empty queue has a cursor";
    return {};
  }
  if (q.QueueIndex < 0 || q.QueueIndex >= q.QueueLength) return "QueueIndex outside the queue";
  // AlbumIndex 0 with an empty album passes here, but the run check below rejects it, since a run
  // holds at least one song.
  if (q.AlbumIndex < -1 || q.AlbumIndex >= std::max(q.AlbumLength, 1))
    return "AlbumIndex outside the album";
  if (q.AlbumIndex < 0) return {};
  int32_t start = q.QueueIndex - q.AlbumIndex;
  if (start < 0 || start + q.AlbumLength > q.QueueLength) return "the album runs outside the queue";
  for (int32_t k = 0; k < q.AlbumLength; ++k)
    if (q.PlayQueue[static_cast<size_t>(start + k)] != q.AlbumSongList[static_cast<size_t>(k)])
      return "album song " + std::to_string(k) + " is not the queue's";
  // A list cut short can match the queue song for song, so both ends of the run are compared too.
  if (runStart(q.PlayQueue, q.QueueIndex) != start ||
      runEnd(q.PlayQueue, q.QueueIndex) != start + q.AlbumLength)
    return "the album is not the whole run of its folder";
  return {};
}

// PlayShuffle has no effect here, unlike in previousSongMove; a shuffled next song comes from
// shuffleSongMove.
QueueMove nextSongMove(const QueueState& q, const QueueRules& r) {
  if (q.QueueLength == 0) return {};
  return nextFrom(q, spotOf(q), r);
}

QueueMove previousSongMove(const QueueState& q, const QueueRules& r, int32_t positionSeconds,
                           const RandomDraw& draw) {
  if (q.QueueLength == 0) return {};
  // From the third second on, previous restarts the song; at 0 to 2 it steps back, or draws when
  // shuffling.
  if (positionSeconds > 2 || repeatMode(r) == 2) return restart(q);
  if (r.PlayShuffle == 1) return shuffleSongMove(q, r, draw);
  if (q.QueueIndex == 0) return playInOtherAlbum(q, q.QueueLength - 1);
  Spot s = spotOf(q);
  // Repeating the album does not hold previous inside it: the first song leads to the last song of
  // the album before.
  if (s.albumIndex() == 0) return playInOtherAlbum(q, s.index - 1);
  return playAt(q, s.index - 1, s.albumIndex() - 1, r.AlwaysLoadEmbedAlbumPic != 0);
}

QueueMove shuffleSongMove(const QueueState& q, const QueueRules& r, const RandomDraw& draw) {
  if (q.QueueLength == 0) return {};
  // Reads the stored value, not repeatMode(), which would turn 3 into 0 and spread the draw over
  // the whole queue.
  if (r.RepeatAlbum != 0) {
    Spot s = spotOf(q);
    int32_t pick = drawOtherThan(s.albumIndex(), s.albumLength, draw);
    return playAt(q, s.albumStart + pick, pick, r.AlwaysLoadEmbedAlbumPic != 0);
  }
  return playInOtherAlbum(q, drawOtherThan(q.QueueIndex, q.QueueLength, draw));
}

QueueMove nextAlbumMove(const QueueState& q, const QueueRules& r) {
  if (q.QueueLength == 0) return {};
  Spot s = spotOf(q);
  // Acts as if the album's last song were playing. For an album at 5 to 9 in a longer queue the
  // move goes to 10, or back to 5 when the album repeats.
  s.index = s.albumStart + s.albumLength - 1;
  return nextFrom(q, s, r);
}

QueueMove previousAlbumMove(const QueueState& q) {
  if (q.QueueLength == 0) return {};
  Spot s = spotOf(q);
  // The first album wraps to the last one. runStart then goes to that album's first song, where
  // previousSongMove would stop at its last.
  int32_t lastOfPrevious = s.albumStart == 0 ? q.QueueLength - 1 : s.albumStart - 1;
  return playInOtherAlbum(q, runStart(q.PlayQueue, lastOfPrevious));
}

QueueMove albumListMove(const QueueState& q, const QueueRules& r, int32_t row) {
  // With an empty queue and no album neither walk takes a step, so no path is read before the
  // length is tested.
  Spot s = spotOf(q);
  if (q.QueueLength == 0 || row < 0 || row >= s.albumLength) return {};
  return playAt(q, s.albumStart + row, row, r.AlwaysLoadEmbedAlbumPic != 0);
}

QueueMove albumFlowMove(const QueueState& q, const std::string& path, bool currentAlbum,
                        bool backwards) {
  if (q.QueueLength == 0) return {};
  Spot s = spotOf(q);
  if (currentAlbum) {
    for (int32_t k = 0; k < s.albumLength; ++k)
      if (samePathIgnoringCase(q.PlayQueue[static_cast<size_t>(s.albumStart + k)], path))
        return playAt(q, s.albumStart + k, k, false);
  }
  int32_t step = backwards ? -1 : 1;
  // The search starts at the cursor, runs one way and does not wrap. A pick from the current album
  // skips it, as its songs were tried above.
  for (int32_t i = q.QueueIndex; !currentAlbum && i >= 0 && i < q.QueueLength; i += step) {
    if (!samePathIgnoringCase(q.PlayQueue[static_cast<size_t>(i)], path)) continue;
    QueueMove m = playInOtherAlbum(q, i);
    m.turnAlbumFlow = false;  // the flow is where the pick was made
    return m;
  }
  // Next and previous go on from the old cursor afterwards.
  QueueMove m = stay(q);
  m.play = path;
  return m;
}

void applyQueueMove(QueueState& q, const QueueMove& m) {
  if (!m.moved) return;
  q.QueueIndex = m.QueueIndex;
  q.AlbumIndex = m.AlbumIndex;
  // The reload must follow the new QueueIndex, since it measures the run around it and sets
  // AlbumIndex again.
  if (m.reloadAlbumList) loadAlbumOfCursor(q);
}

void formQueue(QueueState& q, const PathList& songs, const std::string& root) {
  q.PlayQueue = songs;
  q.QueueLength = static_cast<int32_t>(songs.size());
  q.QueueRoot = root;
  q.QueueIndex = 0;
  q.AlbumSongList.clear();
  q.AlbumLength = 0;
  // Until setCursor or loadAlbumOfCursor runs, -1 makes spotOf measure the album in the queue.
  q.AlbumIndex = -1;
}

void setCursor(QueueState& q, int32_t index) {
  // An index outside the queue leaves the cursor and the album as they were.
  if (index < 0 || index >= q.QueueLength) return;
  q.QueueIndex = index;
  loadAlbumOfCursor(q);
}

void loadAlbumOfCursor(QueueState& q) {
  // Cleared before the length test, so an empty queue also ends with an empty album.
  q.AlbumSongList.clear();
  q.AlbumLength = 0;
  q.AlbumIndex = -1;
  if (q.QueueLength == 0) return;
  int32_t start = runStart(q.PlayQueue, q.QueueIndex), end = runEnd(q.PlayQueue, q.QueueIndex);
  q.AlbumSongList.assign(q.PlayQueue.begin() + start, q.PlayQueue.begin() + end);
  q.AlbumLength = end - start;
  q.AlbumIndex = q.QueueIndex - start;
}

int32_t findSongIgnoringCase(const PathList& songs, const std::string& path) {
  int32_t found = -1;
  for (size_t i = 0; i < songs.size(); ++i)
    if (samePathIgnoringCase(songs[i], path)) found = static_cast<int32_t>(i);
  return found;
}

std::string cursorSong(const QueueState& q) {
  return q.QueueLength > 0 ? std::string(q.PlayQueue[static_cast<size_t>(q.QueueIndex)]) : std::string();
}

uint8_t nextRepeatMode(uint8_t repeatAlbum) { return repeatAlbum >= 2 ? 0 : repeatAlbum + 1; }

int32_t songsInCycle(const QueueState& q, const QueueRules& r) {
  switch (repeatMode(r)) {
    case 2: return 1;
    // Album repeat counts at least one song, while the default case gives 0 for an empty queue.
    case 1: return std::max(spotOf(q).albumLength, 1);
    default: return q.QueueLength;
  }
}

}  // namespace kiv
