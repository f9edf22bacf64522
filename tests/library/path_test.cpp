// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/path.h"

#include <gtest/gtest.h>

#include "temp_tree.h"

namespace kiv {
namespace {

// Runs the path helpers over small tables of input and expected text. The first two tests work on
// strings alone; the last also needs real folders, which a temporary tree supplies.
TEST(Path, FolderOfPathCutsAtTheLastSlash) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"/media/card/Music/Album", "/media/card/Music"},
      {"/Album", "/"},
      {"/", "/"},
      {"Album", ""},  // no folder at all
  };
  for (const Case& c : cases) EXPECT_EQ(folderOfPath(c.path), c.folder) << c.path;
}

TEST(Path, ChildPathAndPatternDoNotDoubleTheRootSlash) {
  EXPECT_EQ(childPath("/", "usr"), "/usr");
  EXPECT_EQ(childPath("/usr", "lib"), "/usr/lib");
  EXPECT_EQ(folderPattern("/"), "/*");
  EXPECT_EQ(folderPattern("/music"), "/music/*");
}

// "a/b/.." gives "a" only because a/b was made on disk above; "missing/.." comes back empty. The
// row with cwd "/" guards against a doubled slash, and a relative path with an empty cwd has
// nothing to start from.
TEST(Path, AbsoluteFolderPathNormalises) {
  test::TempTree tree;
  tree.folder("a/b");
  struct Case {
    std::string path, cwd, result;
  } cases[] = {
      {"/music//album/", "/x", "/music/album"},
      {"///", "/x", "/"},
      {"./album/.", "/music", "/music/album"},
      {"album", "/", "/album"},
      {"a/b/..", tree.root(), tree.path("a")},
      {"missing/..", tree.root(), ""},  // cannot be resolved
      {"album", "", ""},
      {"", "/x", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(absoluteFolderPath(c.path, c.cwd), c.result) << c.path << " in " << c.cwd;
  }
}

}  // namespace
}  // namespace kiv
