// SPDX-License-Identifier: GPL-3.0-or-later
// The cache worker against real album folders: what a pass loads and
// skips, leaving mid-pass, and the shutdown while it waits or while it is
// inside an album.
#include "media/cache_worker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "media/art_fixtures.h"
#include "platform/headless/headless_loop.h"
#include "support/temp_dir.h"

using namespace kiv;
using namespace kiv::test;

namespace {

struct Fixture {
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  TempDir dir;
  std::vector<Event> got;
  std::shared_ptr<MediaInfoReader> reader = createSharedReader();
  std::shared_ptr<AlbumShelf> shelf;
  CacheWorker worker;

  explicit Fixture(int albums) {
    loop.setHandler([this](const Event& e) { got.push_back(e); });
    std::vector<std::string> folders, songs;
    for (int i = 1; i <= albums; ++i) {
      std::string folder = dir / ("album" + std::to_string(i));
      std::filesystem::create_directories(folder);
      writeFile(folder + "/a.mp3",
                toString(songBytes({"T", "Artist", "Album " + std::to_string(i), jpegOf(40, 40)})));
      folders.push_back(folder);
      songs.push_back(folder + "/a.mp3");
    }
    shelf = std::make_shared<AlbumShelf>(folders, songs);
    CacheWorkerOptions options{reader, 20, true, dir / "kivafbg.bmp", true};
    EXPECT_TRUE(worker.start(loop.poster(), options));
    worker.setShelf(shelf);
  }
  static std::string toString(const Bytes& b) { return std::string(b.begin(), b.end()); }
  void waitIdle() {
    while (!worker.idle()) std::this_thread::yield();
    loop.drain();
  }
  std::vector<std::string> notices() {
    std::vector<std::string> lines;
    for (const Event& e : got)
      if (auto* n = std::get_if<ServiceNoticeEvent>(&e)) lines.push_back(n->text);
    return lines;
  }
  std::vector<int> ready() {
    std::vector<int> indices;
    for (const Event& e : got)
      if (auto* r = std::get_if<AlbumReadyEvent>(&e)) indices.push_back(r->index);
    return indices;
  }
};

}  // namespace

TEST(CacheWorker, APassSkipsTheCentreAndWhatTheMainThreadLoaded) {
  Fixture f(3);
  f.shelf->centreAlbum = 2;
  // State 0 is not loaded, 1 is loaded by the worker and 2 is taken over by the main thread. With
  // 1 and 3 at 2 and album 2 the centre, the pass finds nothing to load.
  for (int i : {1, 3}) f.shelf->entry(i).loadState = 2;  // the warm-up's neighbours
  f.worker.requestPass();
  f.waitIdle();
  EXPECT_EQ(f.notices(), (std::vector<std::string>{"AF cache start", "AF cache end 4"}));
  EXPECT_EQ(f.shelf->entry(2).loadState, 0);

  f.shelf->entry(3).loadState = 0;
  f.worker.requestPass();
  f.waitIdle();
  // got still holds the first pass too, so a lone 3 also shows that the first pass announced no
  // album.
  EXPECT_EQ(f.ready(), (std::vector<int>{3}));
  EXPECT_EQ(f.shelf->entry(3).loadState, 1);
  EXPECT_EQ(f.shelf->entry(3).albumName, "Album 3");
  EXPECT_EQ(f.shelf->entry(3).cover.width, 20);
  EXPECT_TRUE(std::filesystem::exists(f.shelf->entry(3).folder + "/kiv1.tag"));
}

TEST(CacheWorker, LeavingDuringAPassFinishesTheAlbumAndTheNextPassSkipsIt) {
  Fixture f(4);
  f.shelf->centreAlbum = 4;
  std::unique_lock held(f.reader->objectLock());  // the worker stops inside album 3, the nearest
  f.worker.requestPass();
  while (!f.shelf->anyClaimed()) std::this_thread::yield();
  f.worker.abortPass();
  held.unlock();
  f.waitIdle();
  EXPECT_EQ(f.ready(), (std::vector<int>{3}));
  EXPECT_EQ(f.shelf->entry(3).loadState, 1);
  EXPECT_EQ(f.shelf->entry(2).loadState, 0);
  EXPECT_EQ(f.notices().back(), "AF cache end 3");

  f.got.clear();
  f.worker.requestPass();
  f.waitIdle();
  EXPECT_EQ(f.ready(), (std::vector<int>{2, 1}));
}

// Nine covers at most: the window around the centre is filled nearest
// first, every other album only gets its cache files; a move evicts the
// farthest covers and the next pass decodes the new window's from the
// pictures alone, its songs gone.
TEST(CacheWorker, ASmallBudgetKeepsTheWindowAndDecodesEvictedCoversAgain) {
  Fixture f(20);
  f.shelf->setCoverLimit(AlbumShelf::MinimumCovers);
  f.shelf->centreAlbum = 10;
  f.worker.requestPass();
  f.waitIdle();
  EXPECT_EQ(f.ready(), (std::vector<int>{11, 9, 12, 8, 13, 7, 14, 6}));
  for (int i = 1; i <= 20; ++i) {
    if (i == 10) continue;  // the main thread's
    EXPECT_TRUE(std::filesystem::exists(f.shelf->entry(i).folder + "/kiv1.tag")) << i;
    EXPECT_TRUE(std::filesystem::exists(f.shelf->entry(i).folder + "/folder.jpg")) << i;
    EXPECT_EQ(f.shelf->entry(i).cover.hasPixels(), i >= 6 && i <= 14) << i;
  }
  EXPECT_EQ(f.shelf->loadedCount(), 8);

  for (int i = 1; i <= 20; ++i) std::filesystem::remove(f.shelf->entry(i).folder + "/a.mp3");
  f.shelf->entry(7).display = f.shelf->entry(7).cover;
  EXPECT_EQ(f.shelf->evictFarCovers(11), (std::vector<int>{6}));  // room for 10 and 15
  f.shelf->centreAlbum = 18;
  EXPECT_EQ(f.shelf->evictFarCovers(18), (std::vector<int>{7, 8, 9, 11}));
  EXPECT_FALSE(f.shelf->entry(7).display.hasPixels());
  EXPECT_TRUE(f.shelf->evictFarCovers(18).empty());
  f.got.clear();
  f.worker.requestPass();
  f.waitIdle();
  EXPECT_EQ(f.ready(), (std::vector<int>{19, 17, 20, 16, 15}));
  for (int i : {15, 20}) {
    EXPECT_EQ(f.shelf->entry(i).loadState, 1) << i;
    EXPECT_EQ(f.shelf->entry(i).cover.width, 20) << i;
    EXPECT_EQ(f.shelf->entry(i).albumName, "Album " + std::to_string(i)) << i;
  }
  EXPECT_EQ(f.shelf->entry(6).loadState, 0);
  EXPECT_FALSE(f.shelf->entry(6).cover.hasPixels());
}

TEST(CacheWorker, TheMainThreadWaitsForAnEntryTheWorkerHolds) {
  Fixture f(2);
  f.shelf->centreAlbum = 2;
  std::unique_lock held(f.reader->objectLock());
  f.worker.requestPass();
  while (!f.shelf->anyClaimed()) std::this_thread::yield();
  EXPECT_EQ(f.shelf->loadState(1), 0);  // filled elsewhere: not to be read yet
  held.unlock();
  // The lock must be free by now: this call blocks until the worker lets go of the entry, and the
  // worker needs the lock to finish.
  EXPECT_FALSE(f.shelf->claimForMain(1));  // waits, then finds it loaded
  EXPECT_EQ(f.shelf->loadState(1), 1);
  EXPECT_TRUE(f.shelf->takeWorkerLoad(1));
  EXPECT_EQ(f.shelf->loadState(1), 2);
}

TEST(CacheWorker, AWaitingWorkerStopsAtOnce) {
  Fixture f(1);
  uint64_t before = f.clock.now();
  EXPECT_TRUE(f.worker.stop(f.clock, 500));
  EXPECT_EQ(f.clock.now(), before);
  EXPECT_FALSE(f.worker.started());
  EXPECT_FALSE(f.worker.stop(f.clock, 500));
}

TEST(CacheWorker, AShutdownInsideAnAlbumLeavesTheWorkerWhatItHoldsAndNoHalfFile) {
  auto f = std::make_unique<Fixture>(3);
  f->shelf->centreAlbum = 3;
  std::weak_ptr<AlbumShelf> shelf = f->shelf;
  std::shared_ptr<MediaInfoReader> reader = f->reader;
  std::unique_lock held(reader->objectLock());
  f->worker.requestPass();
  while (!f->shelf->anyClaimed()) std::this_thread::yield();
  uint64_t before = f->clock.now();
  EXPECT_TRUE(f->worker.stop(f->clock, 500));
  EXPECT_EQ(f->clock.now(), before + 500);         // the wait is on the clock given
  std::string folder = f->shelf->entry(2).folder;  // the nearest the centre
  std::string root = f->dir.path();
  f->shelf.reset();
  EXPECT_FALSE(shelf.expired());  // the abandoned worker still holds its entries
  held.unlock();
  while (!shelf.expired()) std::this_thread::yield();
  // It finished the album it was in and wrote whole files only.
  EXPECT_TRUE(std::filesystem::exists(folder + "/kiv1.tag"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root) / "album1" / "kiv1.tag"));
  int temporaries = 0;
  for (auto& e : std::filesystem::recursive_directory_iterator(root))
    temporaries += e.path().filename().string().find(".kiv-") != std::string::npos;
  EXPECT_EQ(temporaries, 0);
}
