// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_shelf.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/surface.h"

namespace kiv {

// Shares album entries between the main thread and a worker through claims, and holds the covers
// to a limit. An entry is claimed under the lock, filled without it, then released; a claim never
// released would leave claimForMain waiting for good. A claimed entry counts as a held cover but
// reads as unloaded. A worker's load goes from state 0 to 1, takeWorkerLoad makes it 2, and
// eviction returns it to 0.
AlbumShelf::AlbumShelf(const std::vector<std::string>& folders, std::vector<std::string> firstSongs)
    : entries_(std::max<size_t>(6, folders.size() + 1)),
      firstSongs_(entries_.size()),
      albumCount_(static_cast<int>(folders.size())),
      claimed_(entries_.size(), 0),
      prepared_(entries_.size(), 0),
      coverLimit_(std::max(MinimumCovers, albumCount_)) {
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
  // Checked after the wait, since the worker may just have loaded it. The caller then has nothing
  // to release.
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

AlbumShelf::Window AlbumShelf::window(int c) const {
  // Centred on c, shifted inwards at either end so that it still holds as
  // many albums as the limit allows.
  const int n = albumCount_, length = std::min(coverLimit_, n);
  // With 20 albums and a limit of 9, centre 10 gives 6..14, centre 2 gives 1..9 and centre 19
  // gives 12..20. No albums give 1..0, an empty window.
  const int lo = std::max(1, std::min(c - (length - 1) / 2, n - length + 1));
  return {lo, lo + length - 1};
}

int AlbumShelf::claimNextForWorker(bool& keepCover) {
  std::lock_guard hold(lock_);
  const int c = centreAlbum.load(), n = albumCount_;
  auto free = [&](int k) {
    size_t i = static_cast<size_t>(k);
    return k >= 1 && k <= n && k != c && !claimed_[i] && entries_[i].loadState == 0;
  };
  auto claim = [&](int k, bool keep) {
    claimed_[static_cast<size_t>(k)] = 1;
    keepCover = keep;
    return k;
  };
  int held = 0;
  for (size_t k = 1; k <= static_cast<size_t>(n); ++k) held += holdsCover(k);
  const Window w = window(c);
  // The distance runs to the window's full width because the centre may sit at its edge: centre 1
  // in 1..9 needs d up to 8.
  if (held < coverLimit_)
    for (int d = 1; d <= w.last - w.first; ++d)
      for (int k : {c + d, c - d})
        if (k >= w.first && k <= w.last && free(k)) return claim(k, true);
  while (prepareCursor_ <= n && prepared_[static_cast<size_t>(prepareCursor_)]) ++prepareCursor_;
  for (int k = prepareCursor_; k <= n; ++k)
    if (!prepared_[static_cast<size_t>(k)] && free(k)) return claim(k, false);
  return 0;
}

std::vector<int> AlbumShelf::evictFarCovers(int centre) {
  std::lock_guard hold(lock_);
  const Window w = window(centre);
  int held = 0, wanted = 0;
  std::vector<int> far;
  for (int k = 1; k <= albumCount_; ++k) {
    const size_t i = static_cast<size_t>(k);
    const bool near = k >= w.first && k <= w.last;
    held += holdsCover(i);
    wanted += near && !holdsCover(i);
    // A claimed entry is still being filled, so it is not dropped, though it counts as held.
    if (!near && !claimed_[i] && entries_[i].loadState != 0) far.push_back(k);
  }
  // Farthest first; of two as far, the one behind goes first.
  std::stable_sort(far.begin(), far.end(),
                   [&](int a, int b) { return std::abs(a - centre) > std::abs(b - centre); });
  std::vector<int> evicted;
  for (int k : far) {
    // Room is kept for covers still to come. With 6..14 loaded, a limit of 9 and the centre moved
    // to 12, the window is 8..16: 9 held and 2 wanted, so 6 and then 7 go.
    if (held + wanted <= coverLimit_) break;
    AlbumEntry& e = entries_[static_cast<size_t>(k)];
    resetSurface(e.cover, true);
    resetSurface(e.display, true);
    // Makes the entry claimable again; its names and prepared mark stay.
    e.loadState = 0;
    e.warpSteps = 0;
    --held;
    evicted.push_back(k);
  }
  return evicted;
}

// Until this is called the limit is at least the album count, so the window spans all albums and
// nothing is evicted.
void AlbumShelf::setCoverLimit(int covers) {
  std::lock_guard hold(lock_);
  coverLimit_ = std::max(MinimumCovers, covers);
}

int coversInBudget(size_t budgetBytes, int coverSide) {
  if (coverSide <= 0) return AlbumShelf::MinimumCovers;
  // Two pictures of 16-bit pixels: side 100 costs 40000 bytes, so a budget of 1000000 holds 25.
  // The check above keeps the divisor from being zero.
  const size_t each =
      2 * sizeof(uint16_t) * static_cast<size_t>(coverSide) * static_cast<size_t>(coverSide);
  return static_cast<int>(std::max<size_t>(AlbumShelf::MinimumCovers, budgetBytes / each));
}

void AlbumShelf::release(int i, bool prepared) {
  {
    std::lock_guard hold(lock_);
    claimed_[static_cast<size_t>(i)] = 0;
    // Never cleared: releasing with false leaves an earlier mark in place.
    if (prepared) prepared_[static_cast<size_t>(i)] = 1;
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
  // Succeeds once per worker load, as the state is 2 afterwards.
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
