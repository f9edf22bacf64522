// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "library/song_search.h"
#include "temp_tree.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

constexpr int64_t Second = 1'000'000'000;

// The real-time clock is used because file times are compared with it. The seconds are widened to
// 64 bits before they are multiplied, as nanoseconds since 1970 do not fit in 32.
int64_t wallNow() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return int64_t(t.tv_sec) * Second + t.tv_nsec;
}

struct Found {
  PathList folders, songs;
  int musicFolders = 0, count = 0;
  int kept = -1, read = -1;  // from the index's log line
  bool operator==(const Found& o) const {
    return folders == o.folders && songs == o.songs && musicFolders == o.musicFolders &&
           count == o.count;
  }
};

class SongIndexSearch : public ::testing::Test {
 protected:
  std::string indexFile() const { return cache.path(SongIndexFileName); }

  // clockAheadNs moves the index's clock on: with the trust margin, a
  // folder counts as settled once the real clock has passed its times.
  Found search(const std::string& index, int64_t clockAheadNs = 2 * Second) {
    // With a new Library nothing is remembered in memory between two searches.
    Library lib;
    lib.RootFolder = tree.root();
    // An empty name means a search without an index, which the tests use as the yardstick.
    lib.songIndexFile = index;
    lib.hooks.wallClockNs = [clockAheadNs] { return wallNow() + clockAheadNs; };
    Found f;
    // Each log line passes through here; one that does not fit the pattern leaves both numbers as
    // they were.
    lib.hooks.log = [&f](const std::string& line) {
      std::sscanf(line.c_str(), "song index: %d folders kept, %d read", &f.kept, &f.read);
    };
    // The hooks must be in place by now, as the search reads the clock and logs while it runs.
    buildRootSongList(lib);
    f.folders = lib.FolderList;
    f.songs = lib.RootSongList;
    f.musicFolders = lib.MusicFolderCount;
    f.count = lib.RootSongCount;
    return f;
  }

  // The file systems' clocks move in ticks: a change made in the tick of
  // the last search could leave a folder's times as they were. Waits for
  // the tick to pass, as seen on a file of the tree's own file system.
  void waitForTheFileClock() {
    int64_t searched = wallNow();
    std::string probe = cache.path("clock");
    for (;;) {
      // Writing the probe again gives it a new change time. It lies in the cache tree, so the
      // searched folders keep their own times.
      std::ofstream(probe) << "x";
      struct stat st;
      ASSERT_EQ(stat(probe.c_str(), &st), 0);
      // Must be strictly later: an equal time could still belong to the tick of the search.
      if (int64_t(st.st_ctim.tv_sec) * Second + st.st_ctim.tv_nsec > searched) return;
    }
  }

  // Two trees, because an index written inside the searched tree would itself change a folder's
  // times.
  test::TempTree tree, cache;
};

TEST_F(SongIndexSearch, UnchangedTreeIsTakenFromTheIndexAndTheFileIsLeftAlone) {
  tree.file("A/1.mp3");
  tree.file("A/B/2.mp3");
  tree.file("C/x.txt");
  Found full = search("");
  Found first = search(indexFile());
  EXPECT_EQ(first, full);
  // The four folders are the root, A, A/B and C; one without music is recorded too.
  EXPECT_EQ(first.read, 4);
  struct stat before;
  ASSERT_EQ(stat(indexFile().c_str(), &before), 0);
  Found second = search(indexFile());
  EXPECT_EQ(second, full);
  EXPECT_EQ(second.kept, 4);
  EXPECT_EQ(second.read, 0);
  struct stat after;
  ASSERT_EQ(stat(indexFile().c_str(), &after), 0);
  // Replacing the file with a new one would normally give another inode number, which shows a
  // rewrite even when the bytes are the same.
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten though nothing changed";
}

// Folders changed within the trust margin of the search are read again
// the next time, until they have settled.
TEST_F(SongIndexSearch, RecentlyChangedFoldersAreReadAgain) {
  tree.file("A/1.mp3");
  // With the clock not moved ahead, the root and A are only moments old, so their records are
  // written but cannot be trusted.
  search(indexFile(), 0);
  Found again = search(indexFile(), 0);
  EXPECT_EQ(again.kept, 0);
  EXPECT_EQ(again.read, 2);
  // A later clock does not help the old records: what counts is how old the times were when the
  // folder was read. This search reads both again and leaves records that the next one can use.
  Found settled = search(indexFile(), 10 * Second);
  EXPECT_EQ(settled.read, 2) << "the records written before were not trusted";
  EXPECT_EQ(search(indexFile(), 10 * Second).read, 0);
}

TEST(SongIndexTrust, TimesMustBeSetAndOlderThanTheMargin) {
  struct Case {
    int64_t modified, changed, scan;
    bool trusted;
  };
  const int64_t t = 1'700'000'000 * Second;
  for (Case c : {Case{t, t, t + 3 * Second, true}, Case{t, t, t + Second, false},
                 Case{t, t + 2 * Second, t + 3 * Second, false}, Case{t + 5 * Second, t, t, false},
                 Case{0, t, t + 9 * Second, false}, Case{t, 0, t + 9 * Second, false}}) {
    FolderStamp s;
    s.modifiedNs = c.modified;
    s.changedNs = c.changed;
    EXPECT_EQ(stampCanBeTrusted(s, c.scan), c.trusted)
        << c.modified << " " << c.changed << " " << c.scan;
  }
}

// Whatever lies in the index file, the search gives the full search's
// result and leaves a sound index behind.
TEST_F(SongIndexSearch, DamagedOrForeignIndexIsIgnoredAndRewritten) {
  tree.file("A/1.mp3");
  tree.file("A/B/2.mp3");
  tree.file("C/3.mp3");
  Found full = search("");
  search(indexFile());
  std::string good = test::readFile(indexFile());
  ASSERT_GT(good.size(), 40u);

  // A record whose song name would lead out of its folder.
  std::string escaping;
  {
    FolderRecordBuilder b;
    FolderStamp stamp;
    ASSERT_TRUE(folderStampOf(tree.path("A"), stamp));
    b.start(tree.path("A"), stamp);
    b.add(FolderRecordBuilder::List::Songs, "../../etc/passwd.mp3");
    std::string record;
    b.finish(record, true);
    ASSERT_TRUE(writeSongIndex(indexFile(), {record}));
    escaping = test::readFile(indexFile());
  }
  auto flipped = [&](size_t at) {
    std::string s = good;
    s[at] ^= 0x20;
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string otherVersion = good;
  otherVersion[8] += 1;
  for (const Case& c :
       {Case{"empty", ""}, Case{"header only", good.substr(0, 40)},
        Case{"truncated", good.substr(0, good.size() / 2)},
        Case{"one byte short", good.substr(0, good.size() - 1)}, Case{"longer", good + "x"},
        Case{"a name changed", flipped(good.find("3.mp3"))},
        Case{"a stamp changed", flipped(good.size() / 2)}, Case{"other version", otherVersion},
        Case{"not an index", std::string(4096, 'K')}, Case{"name leaving its folder", escaping}}) {
    SCOPED_TRACE(c.what);
    std::ofstream(indexFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    SongIndex index;
    EXPECT_FALSE(index.load(indexFile()));
    Found damaged = search(indexFile());
    EXPECT_EQ(damaged, full);
    EXPECT_EQ(damaged.kept, 0);
    EXPECT_TRUE(index.load(indexFile())) << "not rewritten";
    EXPECT_EQ(search(indexFile()).read, 0);
  }
}

// The last version's index knew only the old endings: its records of
// unchanged folders would keep their newer songs out of the list for good.
TEST_F(SongIndexSearch, AnIndexOfTheVersionBeforeTheNewEndingsIsReadAgain) {
  tree.file("A/1.mp3");
  tree.file("A/2.flac");
  std::vector<std::string> records(2);
  FolderRecordBuilder b;
  FolderStamp stamp;
  ASSERT_TRUE(folderStampOf(tree.root(), stamp));
  b.start(tree.root(), stamp);
  b.add(FolderRecordBuilder::List::Subfolders, "A");
  b.finish(records[0], true);
  ASSERT_TRUE(folderStampOf(tree.path("A"), stamp));
  b.start(tree.path("A"), stamp);
  b.add(FolderRecordBuilder::List::Songs, "1.mp3");
  b.finish(records[1], true);
  ASSERT_TRUE(writeSongIndex(indexFile(), {records[0], records[1]}));
  std::string old = test::readFile(indexFile());
  old[8] = 1;  // the version, in this machine's byte order as written
  std::ofstream(indexFile(), std::ios::binary | std::ios::trunc) << old;
  Found found = search(indexFile());
  EXPECT_EQ(found.kept, 0);
  EXPECT_EQ(found.songs, (PathList{tree.path("A/1.mp3"), tree.path("A/2.flac")}));
}

// Under the index's name only a plain file of ours is read or replaced:
// what a link leads to is never written, and a pipe holds nobody up.
TEST_F(SongIndexSearch, WhatIsNotAPlainFileOfOursIsLeftAsItIs) {
  tree.file("A/1.mp3");
  Found full = search("");
  struct Case {
    const char* what;
    std::function<void(const std::string& index, const std::string& victim)> plant;
    bool needsRoot;
  } cases[] = {
      {"a link to another file", [](auto& index, auto& victim) { fs::create_symlink(victim, index); },
       false},
      {"a pipe", [](auto& index, auto&) { ASSERT_EQ(mkfifo(index.c_str(), 0600), 0); }, false},
      {"a file of another user",
       [](auto& index, auto&) {
         std::ofstream(index) << "theirs";
         ASSERT_EQ(chown(index.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) continue;
    test::TempTree cacheOfCase;
    const std::string index = cacheOfCase.path(SongIndexFileName),
                      victim = cacheOfCase.file("precious", "keep me");
    c.plant(index, victim);
    struct stat before;
    ASSERT_EQ(lstat(index.c_str(), &before), 0);
    EXPECT_EQ(search(index), full);
    EXPECT_EQ(test::readFile(victim), "keep me");
    struct stat after;
    ASSERT_EQ(lstat(index.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
}

TEST_F(SongIndexSearch, SearchCutShortLeavesTheIndexAsItWas) {
  for (const char* album : {"A", "B", "C"}) tree.file(std::string(album) + "/s.mp3");
  Library lib;
  lib.RootFolder = tree.root();
  lib.songIndexFile = indexFile();
  int entered = 0;
  // Counts the log lines that begin with "ds:"; rfind with position 0 looks only at the start of
  // the line.
  lib.hooks.log = [&](const std::string& line) { entered += line.rfind("ds:", 0) == 0; };
  // Asks for a stop after two such lines, before the search has got through the root and its three
  // albums. No index existed before, so none may exist afterwards: a partial one would lack
  // folders.
  lib.hooks.stopRequested = [&] { return entered >= 2; };
  buildRootSongList(lib);
  EXPECT_FALSE(fs::exists(indexFile()));
}

// The card out at a search: nothing of it was read, so the index of what
// was there stays for when it comes back.
TEST_F(SongIndexSearch, ARootThatIsGoneLeavesTheIndexForItsReturn) {
  for (const char* song : {"A/1.mp3", "A/2.mp3", "B/C/3.mp3"}) tree.file(song);
  Found full = search("");
  search(indexFile());
  std::string kept = test::readFile(indexFile());
  const std::string away = tree.root() + ".away";
  fs::rename(tree.root(), away);
  Found gone = search(indexFile());
  fs::rename(away, tree.root());
  EXPECT_EQ(gone.count, 0);
  EXPECT_EQ(test::readFile(indexFile()), kept);
  Found back = search(indexFile());
  EXPECT_EQ(back, full);
  EXPECT_GT(back.kept, 0);
}

// A tree changed between searches in every way a collection changes; the
// indexed search must give the full search's result every time.
TEST_F(SongIndexSearch, RandomChangesBetweenSearchesNeverChangeTheResult) {
  std::mt19937 random(20240611);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<std::string> folders = {""};  // relative to the root
  auto folderAt = [&](int i) { return folders[static_cast<size_t>(i)]; };
  auto join = [](const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
  };
  for (int i = 0; i < 12; ++i) {
    std::string f = join(folderAt(pick(static_cast<int>(folders.size()))), "F" + std::to_string(i));
    tree.folder(f);
    folders.push_back(f);
    for (int s = 0; s < pick(4); ++s) tree.file(join(f, std::to_string(s) + ".mp3"));
  }
  // Link targets outside the tree: the links are the only way there.
  test::TempTree elsewhere;
  elsewhere.file("target/linked.mp3");
  elsewhere.file("other/o.wma");
  tree.link("link", elsewhere.path("target"));
  tree.link("dangling", elsewhere.path("later"));

  auto existingFolders = [&] {
    std::vector<std::string> out;
    for (const auto& e :
         fs::recursive_directory_iterator(tree.root(), fs::directory_options::skip_permission_denied))
      if (e.is_directory() && !e.is_symlink())
        out.push_back(e.path().string().substr(tree.root().size() + 1));
    return out;
  };
  auto filesIn = [&](const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tree.path(folder), ec))
      if (e.is_regular_file()) out.push_back(e.path().string());
    return out;
  };

  int kept = 0, serial = 100;
  std::string history;
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> all = existingFolders();
    std::string folder = all.empty() ? "" : all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
    std::vector<std::string> files = filesIn(folder);
    std::string name = std::to_string(serial++);
    std::error_code ec;
    switch (pick(11)) {
      case 0:
        history += " add-song";
        tree.file(join(folder, name + ".mp3"));
        break;
      case 1:
        history += " remove-song";
        if (!files.empty()) fs::remove(files[0], ec);
        break;
      case 2:
        history += " rename-song";
        if (!files.empty()) fs::rename(files.back(), tree.path(join(folder, name + ".WAV")), ec);
        break;
      case 3:
        history += " add-folder";
        tree.file(join(folder, "New " + name + "/a.mp3"));
        break;
      case 4:
        history += " remove-folder";
        if (!folder.empty()) fs::remove_all(tree.path(folder), ec);
        break;
      case 5:
        history += " rename-folder";
        if (!folder.empty())
          fs::rename(tree.path(folder),
                     tree.path(join(fs::path(folder).parent_path().string(), "R" + name)), ec);
        break;
      case 6: history += " nothing"; break;
      case 7:
        // The link's folder stays as it was; what it leads to changes.
        history += " swap-link-target";
        fs::rename(elsewhere.path("target"), elsewhere.path("swap"), ec);
        fs::rename(elsewhere.path("other"), elsewhere.path("target"), ec);
        fs::rename(elsewhere.path("swap"), elsewhere.path("other"), ec);
        break;
      case 8:
        history += " dangling-link-toggles";
        if (fs::exists(elsewhere.path("later")))
          fs::remove_all(elsewhere.path("later"), ec);
        else
          elsewhere.file("later/late.mp3");
        break;
      case 9:
        history += " relink";
        fs::remove(tree.path("link"), ec);
        tree.link("link", pick(2) ? elsewhere.path("other") : tree.path(folder));
        break;
      case 10:
        history += " lock-or-unlock";
        if (!folder.empty()) {
          struct stat st;
          if (stat(tree.path(folder).c_str(), &st) == 0)
            chmod(tree.path(folder).c_str(), (st.st_mode & 0777) == 0 ? 0755 : 0);
        }
        break;
    }
    SCOPED_TRACE("round " + std::to_string(round) + ":" + history);
    Found full = search("");
    Found indexed = search(indexFile());
    ASSERT_EQ(indexed, full);
    kept += indexed.kept;
    waitForTheFileClock();
  }
  EXPECT_GT(kept, 0) << "the index was never used";
  for (const auto& e :
       fs::recursive_directory_iterator(tree.root(), fs::directory_options::skip_permission_denied))
    if (e.is_directory() && !e.is_symlink()) chmod(e.path().c_str(), 0755);
}

}  // namespace
}  // namespace kiv
