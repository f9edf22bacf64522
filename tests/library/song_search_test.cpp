// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "library/folder_browser.h"
#include "library/path_order.h"
#include "library/search_progress.h"
#include "temp_tree.h"

namespace kiv {
namespace {

// Builds real folders and files in a temporary tree, runs the library search over them and
// compares the lists it leaves in lib. A test makes its files and sets any hooks first, then calls
// search(), then reads the results with the tree's root cut off. Hooks serve both to watch the
// search through its log lines and to steer it, by a fake clock, a stop request or a deletion
// midway. The pacing test at the end needs no tree and drives the progress reports directly.
class SongSearch : public ::testing::Test {
 protected:
  // Cuts the root off the front, so the root itself becomes an empty string and a song in it
  // "/top.mp3". A path that does not start with the root is returned whole and so shows up in a
  // failed comparison. substr clamps its length, so a path shorter than the root is fine.
  std::string rel(std::string_view path) const {
    return std::string(
        path.substr(0, tree.root().size()) == tree.root() ? path.substr(tree.root().size()) : path);
  }
  // Keeps order and duplicates, so comparing the result also checks the sorting and that nothing
  // is listed twice.
  PathList relative(const PathList& list) const {
    PathList out;
    for (const auto& p : list) out.push_back(rel(p));
    return out;
  }
  // Sets the root on every call. A test that wants another root must call refreshSongList or
  // buildRootSongList itself.
  void search() {
    lib.RootFolder = tree.root();
    refreshSongList(lib);
  }
  test::TempTree tree;
  Library lib;
};

TEST_F(SongSearch, ListsAlbumsInFolderOrderWithSortedSongs) {
  tree.file("Rock/b.wma");
  tree.file("Rock/a.MP3");
  tree.file("Rock/C.mp2");
  tree.file("Rock/d.WAV");
  tree.file("Rock/e.ogg");
  tree.file("Rock/f.m4a");
  // Missing from the songs expected below: .aac is not taken as music, though .m4a is.
  tree.file("Rock/g.aac");
  tree.file("Rock/cover.jpg");
  tree.file("Lossless/2.FLAC");  // an album of FLAC alone
  tree.file("Lossless/1.flac");
  tree.file("Ogg/b.opus");
  tree.file("Ogg/a.oga");
  tree.file("Only Subfolders/CD2/t1.mp3");
  tree.file("Only Subfolders/CD1/t1.mp3");
  tree.file("Only Subfolders/notes.txt");
  tree.file(".hidden/secret.mp3");
  tree.file("Rock/.also hidden/x.mp3");
  tree.file("Jazz/Live/1999/solo.mp3");  // only the deepest holds music
  tree.file("top.mp3");
  search();
  // The empty string is the root, listed because of top.mp3. Jazz and Only Subfolders hold no
  // songs directly, so only the folders below them appear.
  EXPECT_EQ(relative(lib.FolderList),
            (PathList{"", "/Jazz/Live/1999", "/Lossless", "/Ogg", "/Only Subfolders/CD1",
                      "/Only Subfolders/CD2", "/Rock"}));
  EXPECT_EQ(lib.MusicFolderCount, 7);
  // C.mp2 stands between b.wma and d.WAV, so case is ignored; in plain byte order it would come
  // first.
  EXPECT_EQ(relative(lib.RootSongList),
            (PathList{"/top.mp3", "/Jazz/Live/1999/solo.mp3", "/Lossless/1.flac", "/Lossless/2.FLAC",
                      "/Ogg/a.oga", "/Ogg/b.opus", "/Only Subfolders/CD1/t1.mp3",
                      "/Only Subfolders/CD2/t1.mp3", "/Rock/a.MP3", "/Rock/b.wma", "/Rock/C.mp2",
                      "/Rock/d.WAV", "/Rock/e.ogg", "/Rock/f.m4a"}));
  EXPECT_EQ(lib.RootSongCount, 14);
  EXPECT_EQ(lib.SongListItems, lib.RootSongList);
  EXPECT_EQ(lib.songListTitle, tree.root() + " (14)");
}

TEST_F(SongSearch, EmptyRootClearsTheSongListAndSaysItHasNoMusic) {
  tree.file("a.mp3");
  search();
  // Makes sure the list was filled once, so that the empty list below shows it was cleared by the
  // second search.
  ASSERT_EQ(lib.SongListItems.size(), 1u);
  std::filesystem::remove(tree.path("a.mp3"));
  search();
  EXPECT_EQ(lib.RootSongCount, 0);
  EXPECT_TRUE(lib.SongListItems.empty());
  EXPECT_TRUE(lib.FolderList.empty());
  EXPECT_EQ(lib.songListTitle, "No music in " + tree.root());
}

// A folder named like a song is a song; as its folder's first music-like
// entry it only marks that folder and is not searched itself.
TEST_F(SongSearch, FolderNamedLikeASongCountsAsOne) {
  tree.file("Odd/x.mp3/inner.mp3");
  search();
  EXPECT_EQ(relative(lib.FolderList), (PathList{"/Odd"}));
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/Odd/x.mp3"}));
  PathList files;
  // Listing one folder directly must agree with the search: x.mp3 is the one entry, and inner.mp3
  // is not reached.
  EXPECT_EQ(listMusicFiles(tree.path("Odd"), files), 1);
  EXPECT_EQ(relative(files), (PathList{"/Odd/x.mp3"}));
}

// Each real folder is searched once, by the path that reaches it first in
// the walk's order; a link to a folder already found adds nothing.
TEST_F(SongSearch, FollowsFolderLinksButNeverLoops) {
  tree.file("A/song.mp3");
  tree.link("A/up", tree.root());
  tree.link("A/self", ".");
  tree.link("B", tree.path("A"));
  tree.file("C/other.mp3");
  tree.link("0 first", tree.path("C"));  // walked before C itself
  search();
  // The name that got there first is kept: C's song is listed under "/0 first" and C itself adds
  // nothing. B leads to A, and A/up to the root, both visited by then.
  EXPECT_EQ(relative(lib.FolderList), (PathList{"/0 first", "/A"}));
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/0 first/other.mp3", "/A/song.mp3"}));
}

// Two links to the next folder in each folder made 2^N paths: 22 levels
// took minutes and most of the memory.
TEST_F(SongSearch, BranchingLinksCostOneVisitPerRealFolder) {
  constexpr int kLevels = 24;
  for (int i = 0; i <= kLevels; ++i) {
    std::string level = "f" + std::to_string(i);
    tree.file(level + "/s.mp3");
    if (i == kLevels) break;
    std::string next = tree.path("f" + std::to_string(i + 1));
    // The target is made only in the next round, so the link dangles until then. The last level
    // gets no links.
    tree.link(level + "/b", next);
    tree.link(level + "/a", next);
  }
  // Starting at f0 instead of the tree's root leaves the links as the only way to the deeper
  // levels.
  lib.RootFolder = tree.path("f0");
  refreshSongList(lib);
  PathList folders, songs;
  std::string path = lib.RootFolder;
  // "a" is walked before "b" though it was made later, so the expected paths are f0, f0/a, f0/a/a
  // and so on, 25 in all.
  for (int i = 0; i <= kLevels; ++i, path += "/a") {
    folders.push_back(path);
    songs.push_back(path + "/s.mp3");
  }
  EXPECT_EQ(lib.FolderList, folders);
  EXPECT_EQ(lib.RootSongList, songs);
  EXPECT_EQ(lib.MusicFolderCount, kLevels + 1);
}

// A shutdown request ends the search at the next folder with what it found.
TEST_F(SongSearch, StopRequestEndsTheSearchWithWhatItFound) {
  for (const char* album : {"A", "B", "C", "D"}) tree.file(std::string(album) + "/s.mp3");
  int entered = 0;
  lib.hooks.log = [&](const std::string& line) {
    // Each folder entered logs one line starting with "ds:"; rfind with position 0 tests just the
    // start of the line.
    if (line.rfind("ds:", 0) == 0) ++entered;
  };
  lib.hooks.stopRequested = [&] { return entered >= 3; };  // root, A, B
  search();
  EXPECT_EQ(entered, 3);
  // Entering B brings the count to 3, yet B's song is still listed, while C and D are never
  // entered.
  EXPECT_EQ(relative(lib.FolderList), (PathList{"/A", "/B"}));
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/A/s.mp3", "/B/s.mp3"}));
}

TEST_F(SongSearch, NamesThatAreNotUtf8StillAppearAndSort) {
  tree.file("caf\xE9/z\xFF.mp3");
  tree.file("caf\xE9/a.mp3");
  tree.file("cafe/b.mp3");
  tree.file("cafz/c.mp3");
  search();
  // The byte E9 alone is not valid UTF-8. Such a name sorts after the ASCII letters, so it follows
  // cafz instead of standing next to cafe.
  EXPECT_EQ(relative(lib.RootSongList),
            (PathList{"/cafe/b.mp3", "/cafz/c.mp3", "/caf\xE9/a.mp3", "/caf\xE9/z\xFF.mp3"}));
}

TEST_F(SongSearch, PathsLongerThan259CharactersWork) {
  // Three names of 100 and two slashes make 302 characters before the root is added, while each
  // single name stays short enough for common file systems.
  std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
  tree.file(deep + "/song.mp3");
  search();
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/" + deep + "/song.mp3"}));
  EXPECT_GT(lib.RootSongList[0].size(), 300u);
}

TEST_F(SongSearch, PseudoFileSystemsAreNeverSearched) {
  lib.RootFolder = "/proc";
  // Called directly because search() would set the root back to the tree.
  buildRootSongList(lib);
  EXPECT_EQ(lib.RootSongCount, 0);
  EXPECT_EQ(lib.MusicFolderCount, 0);
}

// By another name they are still what they are: a link to /sys alone kept
// the search going for minutes, and /proc/<pid>/root leads to everything.
TEST_F(SongSearch, PseudoFileSystemsAreNeverSearchedByAnyName) {
  std::vector<std::string> entered;
  lib.hooks.log = [&](const std::string& line) {
    if (line.rfind("ds:", 0) == 0) entered.push_back(line);
  };
  struct Case {
    const char* link;
    const char* target;
  };
  for (Case c : {Case{"devices", "/dev"}, Case{"kernel", "/proc/self/fdinfo"}}) {
    SCOPED_TRACE(c.link);
    // Where the system lacks the target no link is made, and the checks below still hold.
    if (!std::filesystem::is_directory(c.target)) continue;
    tree.link(c.link, c.target);
  }
  tree.file("A/song.mp3");
  search();
  EXPECT_EQ(relative(lib.FolderList), (PathList{"/A"}));
  // The song lists could not show a visit to these folders if they held no music, so the log is
  // searched for the links' paths as well.
  for (const std::string& line : entered) {
    EXPECT_EQ(line.find(tree.path("devices")), std::string::npos) << line;
    EXPECT_EQ(line.find(tree.path("kernel")), std::string::npos) << line;
  }
  if (!std::filesystem::is_directory("/proc/self")) return;
  // Drops the lines of the first search, since the last check expects none at all from the second.
  entered.clear();
  // This root lies inside /proc, so recognising the path "/proc" alone would not be enough.
  lib.RootFolder = "/proc/self";
  buildRootSongList(lib);
  EXPECT_EQ(lib.MusicFolderCount, 0);
  EXPECT_TRUE(entered.empty());
}

// The search reads the folders it found only after the parent's listing;
// one removed in between ends that folder alone.
TEST_F(SongSearch, FolderRemovedDuringTheSearchEndsOnlyThatFolder) {
  tree.file("a.mp3");
  tree.file("Gone/b.mp3");
  tree.file("Gone/Deeper/c.mp3");
  uint32_t now = 0;
  // Each reading moves the clock on by 1000 ms, well past the 300 ms before a first report.
  // Progress is thus reported early, and its callback removes Gone while the search is still under
  // way. Later calls find nothing to remove, which is no error.
  lib.hooks.tickCount = [&] { return now += 1000; };
  lib.hooks.progress = [&](int, int) { std::filesystem::remove_all(tree.path("Gone")); };
  search();
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/a.mp3"}));
}

TEST_F(SongSearch, UnreadableFolderGivesNothing) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  tree.file("open/a.mp3");
  tree.file("locked/b.mp3");
  chmod(tree.path("locked").c_str(), 0);
  search();
  EXPECT_EQ(relative(lib.RootSongList), (PathList{"/open/a.mp3"}));
  // Gives the permissions back, as without them this user could not delete what is in the folder.
  chmod(tree.path("locked").c_str(), 0700);
}

TEST_F(SongSearch, LogsEachStep) {
  tree.file("A/s.mp3");
  std::vector<std::string> lines;
  // The line is taken by value because the root is cut out of it. The loop ends because each round
  // makes the line shorter.
  lib.hooks.log = [&](std::string line) {
    for (size_t at; (at = line.find(tree.root())) != std::string::npos;)
      line.erase(at, tree.root().size());
    lines.push_back(line);
  };
  search();
  // The exact order matters: A is logged in the root's listing before it is entered, and its song
  // comes last. Any log line added to the search changes this list.
  EXPECT_EQ(lines, (std::vector<std::string>{"ds:/*", "s:/A", "ds:/A/*", "sf:/A", "search:/A/*",
                                             "mf:/A/s.mp3"}));
}

TEST(SearchProgressPacing, FirstAfter300msThenEvery100ms) {
  // The second base is 256 ticks before the wrap, so 10 falls before it and 299 after. Unsigned
  // subtraction still gives the true distance.
  for (uint32_t base : {0u, 0xFFFFFF00u}) {  // also across the tick count's wrap
    uint32_t now = base;
    std::vector<uint32_t> reported;
    LibraryHooks hooks;
    hooks.tickCount = [&] { return now; };
    hooks.progress = [&](int folders, int songs) {
      EXPECT_EQ(folders, 1);
      EXPECT_EQ(songs, 2);
      reported.push_back(now - base);
    };
    // Must be made while now equals base, as the first 300 ms count from here.
    SearchProgress progress(hooks);
    for (uint32_t t : {10u, 299u, 300u, 350u, 399u, 400u, 401u, 650u, 700u, 749u, 750u}) {
      now = base + t;
      progress.update(1, 2);
    }
    // The 100 ms count from the last report, not on a fixed grid: after 650, both 700 and 749 are
    // too early and 750 is reported.
    EXPECT_EQ(reported, (std::vector<uint32_t>{300, 400, 650, 750}));
  }
}

}  // namespace
}  // namespace kiv
