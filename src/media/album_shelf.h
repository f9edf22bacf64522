// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's entries as the main thread and the cache worker share
// them. An entry is filled by whoever holds its claim, and by nobody else;
// the array itself never changes size, and whoever loads from it holds it,
// so a rebuild never frees entries a worker is still filling.
#pragma once

#include <atomic>
#include <condition_variable>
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
  void release(int i);
  // The load state as the main thread may use it: 0 while the worker holds
  // the entry.
  uint8_t loadState(int i);
  // Main thread: an entry the worker loaded (state 1) becomes shown
  // (state 2); true when it was in state 1.
  bool takeWorkerLoad(int i);
  int loadedCount();
  bool anyClaimed();

  // The main thread's centre album, which the worker leaves alone.
  std::atomic<int> centreAlbum{1};

 private:
  std::vector<AlbumEntry> entries_;
  std::vector<std::string> firstSongs_;
  int albumCount_;
  std::mutex lock_;
  std::condition_variable released_;
  std::vector<uint8_t> claimed_;
};

}  // namespace kiv
