// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_shelf.h"

#include <algorithm>

namespace kiv {

AlbumShelf::AlbumShelf(const std::vector<std::string>& folders, std::vector<std::string> firstSongs)
    : entries_(std::max<size_t>(6, folders.size() + 1)),
      firstSongs_(entries_.size()),
      albumCount_(static_cast<int>(folders.size())),
      claimed_(entries_.size(), 0) {
  for (size_t i = 0; i < folders.size(); ++i) {
    entries_[i + 1].folder = folders[i];
    if (i < firstSongs.size()) firstSongs_[i + 1] = std::move(firstSongs[i]);
  }
}

bool AlbumShelf::claimForMain(int i) {
  std::unique_lock hold(lock_);
  size_t k = static_cast<size_t>(i);
  // The worker finishes one album at most, so the wait is short.
  released_.wait(hold, [&] { return !claimed_[k]; });
  if (entries_[k].loadState != 0) return false;
  claimed_[k] = 1;
  return true;
}

bool AlbumShelf::claimForWorker(int i) {
  std::lock_guard hold(lock_);
  size_t k = static_cast<size_t>(i);
  if (claimed_[k] || entries_[k].loadState != 0 || i == centreAlbum.load()) return false;
  claimed_[k] = 1;
  return true;
}

void AlbumShelf::release(int i) {
  {
    std::lock_guard hold(lock_);
    claimed_[static_cast<size_t>(i)] = 0;
  }
  released_.notify_all();
}

uint8_t AlbumShelf::loadState(int i) {
  std::lock_guard hold(lock_);
  size_t k = static_cast<size_t>(i);
  return claimed_[k] ? 0 : entries_[k].loadState;
}

bool AlbumShelf::takeWorkerLoad(int i) {
  std::lock_guard hold(lock_);
  AlbumEntry& e = entries_[static_cast<size_t>(i)];
  if (claimed_[static_cast<size_t>(i)] || e.loadState != 1) return false;
  e.loadState = 2;
  return true;
}

int AlbumShelf::loadedCount() {
  std::lock_guard hold(lock_);
  int n = 0;
  for (int i = 1; i <= albumCount_; ++i)
    n += !claimed_[static_cast<size_t>(i)] && entries_[static_cast<size_t>(i)].loadState != 0;
  return n;
}

bool AlbumShelf::anyClaimed() {
  std::lock_guard hold(lock_);
  return std::any_of(claimed_.begin(), claimed_.end(), [](uint8_t c) { return c != 0; });
}

}  // namespace kiv
