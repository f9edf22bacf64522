// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's entries as the main thread and the cache worker share
// them. An entry is filled by whoever holds its claim, and by nobody else;
// the array itself never changes size, and whoever loads from it holds it,
// so a rebuild never frees entries a worker is still filling.
//
// Only so many covers are held at once (the cover limit): those in a window
// around the centre album. The main thread evicts the farthest ones when the
// centre moves; the worker fills the window nearest first and otherwise only
// prepares the albums' cache files.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/album_entry.h"

namespace kiv {

class AlbumShelf {
 public:
  // Entry 0 is the placeholder; entries 1..folders.size() the albums, in
  // order, with the first song of each (for its names). At least 6 entries.
  AlbumShelf(const std::vector<std::string>& folders, std::vector<std::string> firstSongs);
  AlbumShelf(const AlbumShelf&) = delete;
  AlbumShelf& operator=(const AlbumShelf&) = delete;

  int albumCount() const { return albumCount_; }
  int size() const { return static_cast<int>(entries_.size()); }
  // Only the claim holder touches names, cover and load state; the main
  // thread alone touches the display fields.
  AlbumEntry& entry(int i) { return entries_[static_cast<size_t>(i)]; }
  const std::string& firstSong(int i) const { return firstSongs_[static_cast<size_t>(i)]; }

  // Main thread: waits while the worker fills the entry, then claims it
  // when it is still unloaded. False when it is loaded (no claim taken).
  bool claimForMain(int i);
  // Worker: claims an unloaded entry nobody holds, other than the centre.
  bool claimForWorker(int i);
  // Worker: claims the unloaded entry nearest the centre within the window
  // (ahead before behind), or the first one whose cache files are not made
  // yet. 0 when there is neither; keepCover says which it was.
  int claimNextForWorker(bool& keepCover);
  // Whoever loaded or prepared the entry: its cache files are made.
  void release(int i, bool prepared = true);
  // The load state as the main thread may use it: 0 while the worker holds
  // the entry.
  uint8_t loadState(int i);
  // Main thread: an entry the worker loaded (state 1) becomes shown
  // (state 2); true when it was in state 1.
  bool takeWorkerLoad(int i);
  int loadedCount();
  bool anyClaimed();

  // At least MinimumCovers: the centre, the neighbours a move draws and a
  // little room for the worker.
  static constexpr int MinimumCovers = 9;
  void setCoverLimit(int covers);
  int coverLimit() const { return coverLimit_; }
  // Main thread: drops the covers (and display pictures) farthest from the
  // centre until the window around it fits beside those held. The indices
  // dropped, farthest first.
  std::vector<int> evictFarCovers(int centre);

  // The main thread's centre album, which the worker leaves alone.
  std::atomic<int> centreAlbum{1};

 private:
  std::vector<AlbumEntry> entries_;
  std::vector<std::string> firstSongs_;
  int albumCount_;
  std::mutex lock_;
  std::condition_variable released_;
  std::vector<uint8_t> claimed_;
  std::vector<uint8_t> prepared_;
  int prepareCursor_ = 1;  // below it every entry is prepared
  int coverLimit_;
  // The albums around the centre whose covers are wanted.
  struct Window {
    int first, last;
  };
  Window window(int centre) const;
  bool holdsCover(size_t k) const { return claimed_[k] || entries_[k].loadState != 0; }
};

// How many covers of side x side pixels fit in the bytes, as each costs its
// cover and its display picture; never fewer than the shelf's minimum.
int coversInBudget(size_t budgetBytes, int coverSide);

}  // namespace kiv
