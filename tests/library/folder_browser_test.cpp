// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "library/song_search.h"
#include "temp_tree.h"

namespace kiv {
namespace {

// Exercises folder browsing on a temporary tree: a test builds folders, loads the list, moves with
// enterFolder, leaveFolder or tapFolderRow, and compares the state kept in lib. Row 0 of
// FolderList is the full path of the browsed folder; later rows are "/name", which folderRowPath
// turns into a full path. BrowseFolder says where the user is, SavedBrowseFolder where to return
// to, and RootFolder which folder was chosen.
class FolderBrowser : public ::testing::Test {
 protected:
  void browse(const std::string& folder) {
    // loadFolderList gets the folder through lib, so it has to be set first.
    lib.BrowseFolder = folder;
    loadFolderList(lib);
  }
  test::TempTree tree;
  Library lib;
};

TEST_F(FolderBrowser, ListsVisibleSubfoldersSortedAfterTheFolderItself) {
  tree.folder("beta");
  tree.folder("Alpha/inner");
  tree.folder(".hidden");
  tree.folder("_under");
  tree.file("song.mp3");
  tree.file("Zeta.mp3/inside.txt");  // a folder with a music name is still a folder
  tree.link("linked", tree.path("beta"));
  tree.link("dangling", tree.path("nowhere"));
  tree.link("file-link", tree.path("song.mp3"));
  browse(tree.root());
  // Names compare in lower case, so "_" comes before "a". The hidden folder, the dangling link and
  // the link to a file are left out, while the link to a folder is kept.
  EXPECT_EQ(lib.FolderList,
            (PathList{tree.root(), "/_under", "/Alpha", "/beta", "/linked", "/Zeta.mp3"}));
  EXPECT_EQ(lib.FolderListRows, 6);
  EXPECT_EQ(folderRowPath(lib, 2), tree.path("Alpha"));
  EXPECT_EQ(folderRowPath(lib, 0), tree.root());
}

TEST_F(FolderBrowser, AtTheRootRowsAreSlashNameAndUpStaysAtTheRoot) {
  browse("/");
  ASSERT_GE(lib.FolderListRows, 2);
  EXPECT_EQ(lib.FolderList[0], "/");
  auto tmp = std::find(lib.FolderList.begin() + 1, lib.FolderList.end(), "/tmp");
  ASSERT_NE(tmp, lib.FolderList.end());
  int row = static_cast<int>(tmp - lib.FolderList.begin());
  // Plainly joining "/" and "/tmp" would give "//tmp".
  EXPECT_EQ(folderRowPath(lib, row), "/tmp");
  // What /tmp holds differs between machines; a false return is accepted if the list, reloaded by
  // the call on the left, has just row 0.
  EXPECT_TRUE(enterFolder(lib, row) || lib.FolderListRows == 1);
  EXPECT_EQ(lib.BrowseFolder, "/tmp");
  EXPECT_EQ(lib.SavedBrowseFolder, "/");
  leaveFolder(lib);
  EXPECT_EQ(lib.BrowseFolder, "/");
  leaveFolder(lib);
  EXPECT_EQ(lib.BrowseFolder, "/");
  EXPECT_EQ(lib.FolderList[0], "/");
}

TEST_F(FolderBrowser, PseudoFileSystemsHaveSubfoldersUnread) {
  for (const char* path : {"/proc", "/sys", "/dev", "/run"}) {
    EXPECT_TRUE(hasSubfolders(lib, path)) << path;
  }
  tree.folder("leaf");
  // A hidden subfolder does not count.
  tree.folder("branch/.hidden");
  tree.folder("tree/sub");
  EXPECT_FALSE(hasSubfolders(lib, tree.path("leaf")));
  EXPECT_FALSE(hasSubfolders(lib, tree.path("branch")));
  EXPECT_TRUE(hasSubfolders(lib, tree.path("tree")));
  EXPECT_FALSE(hasSubfolders(lib, tree.path("missing")));
}

TEST_F(FolderBrowser, MovesDownAndUp) {
  tree.folder("Music/Album A/CD1");
  tree.folder("Music/Album B");
  browse(tree.root());
  ASSERT_EQ(lib.FolderList, (PathList{tree.root(), "/Music"}));
  EXPECT_TRUE(enterFolder(lib, 1));
  EXPECT_EQ(lib.BrowseFolder, tree.path("Music"));
  EXPECT_EQ(lib.FolderList, (PathList{tree.path("Music"), "/Album A", "/Album B"}));
  // False does not mean that the move failed: lib is now in Album B, whose list has one row.
  EXPECT_FALSE(enterFolder(lib, 2));  // Album B has no subfolders
  EXPECT_EQ(lib.FolderListRows, 1);
  EXPECT_FALSE(enterFolder(lib, 1));  // out of range now: nothing changes
  EXPECT_EQ(lib.BrowseFolder, tree.path("Music/Album B"));
  leaveFolder(lib);
  leaveFolder(lib);
  EXPECT_EQ(lib.BrowseFolder, tree.root());
}

TEST_F(FolderBrowser, TapChoosesTheRootUnlessOnTheMarkerOfAFolderWithSubfolders) {
  tree.file("Music/Deep/Album/a.mp3");
  tree.file("Music/Flat/b.mp3");
  struct Case {
    const char* row;
    bool onMarker;
    bool chooses;
  } cases[] = {
      {"/Deep", false, true},  // the name: use it as the root
      {"/Deep", true, false},  // the marker: go in
      {"/Flat", true, true},   // no subfolders: the marker chooses too
  };
  for (const Case& c : cases) {
    browse(tree.path("Music"));
    int row = static_cast<int>(std::find(lib.FolderList.begin(), lib.FolderList.end(), c.row) -
                               lib.FolderList.begin());
    EXPECT_EQ(tapFolderRow(lib, row, c.onMarker), c.chooses)
        << c.row << (c.onMarker ? " marker" : " name");
    // Even a tap that chooses a root has moved BrowseFolder into the tapped folder, which is why
    // backToFolders has to bring it back to the saved one.
    EXPECT_EQ(lib.BrowseFolder, tree.path("Music") + c.row);
    EXPECT_EQ(lib.SavedBrowseFolder, tree.path("Music"));
    if (c.chooses) {
      EXPECT_EQ(lib.RootFolder, tree.path("Music") + c.row);
      // Songs count below subfolders too: Deep has its one song in Album.
      EXPECT_EQ(lib.RootSongCount, 1);
      backToFolders(lib);
      EXPECT_EQ(lib.BrowseFolder, tree.path("Music"));
      EXPECT_EQ(lib.FolderListRows, 3);
    }
  }
  browse(tree.path("Music"));
  EXPECT_TRUE(tapFolderRow(lib, 0, true));  // row 0: the browsed folder itself, marker or not
  EXPECT_EQ(lib.RootFolder, tree.path("Music"));
  EXPECT_EQ(lib.RootSongCount, 2);
  EXPECT_EQ(lib.SavedBrowseFolder, tree.path("Music"));
}

TEST_F(FolderBrowser, StartOpensOnTheParentOfTheLastRoot) {
  // The root stays as given and browsing starts one level up; "/Album" gives "/", not an empty
  // path, and "/" is its own parent.
  struct Case {
    const char* start;
    const char* browse;
  } cases[] = {
      {"/media/card/Music/Album", "/media/card/Music"},
      {"/Album", "/"},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    Library fresh;
    fresh.BrowseFolder = c.start;
    initFolders(fresh);
    EXPECT_EQ(fresh.RootFolder, c.start);
    EXPECT_EQ(fresh.BrowseFolder, c.browse);
    EXPECT_EQ(fresh.SavedBrowseFolder, c.browse);
  }
}

// Folders that vanish or cannot be read leave only row 0.
TEST_F(FolderBrowser, UnreadableOrMissingFolderShowsOnlyItself) {
  tree.folder("gone/sub");
  browse(tree.path("gone"));
  ASSERT_EQ(lib.FolderListRows, 2);
  std::filesystem::remove_all(tree.path("gone"));
  // Row 1 is stale by now: its path is still entered, though nothing can be read there.
  EXPECT_FALSE(enterFolder(lib, 1));
  EXPECT_EQ(lib.FolderList, (PathList{tree.path("gone/sub")}));
  browse(tree.file("plain.txt"));
  EXPECT_EQ(lib.FolderListRows, 1);
}

TEST_F(FolderBrowser, FolderWithoutReadPermissionShowsOnlyItself) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  tree.folder("locked/sub");
  chmod(tree.path("locked").c_str(), 0);
  browse(tree.path("locked"));
  EXPECT_EQ(lib.FolderListRows, 1);
  EXPECT_FALSE(hasSubfolders(lib, tree.path("locked")));
  // The checks above use EXPECT, which does not leave the test, so access is given back even when
  // one of them fails.
  chmod(tree.path("locked").c_str(), 0700);
}

TEST_F(FolderBrowser, LogsTheSubfolderTest) {
  tree.folder("f1");
  std::vector<std::string> lines;
  // lib outlives lines, so nothing may log through this hook once the test body ends.
  lib.hooks.log = [&](const std::string& line) { lines.push_back(line); };
  hasSubfolders(lib, tree.path("f1"));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "check subfolder:" + tree.path("f1") + "|" + tree.path("f1") + "/*", "0"}));
}

}  // namespace
}  // namespace kiv
