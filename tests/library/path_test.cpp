/*
 * Tables of inputs and expected results pin down how paths are cut, joined and made absolute, and
 * which file names count as music.
 */
#include "library/path.h"

#include <gtest/gtest.h>

#include "library/music_file.h"
#include "temp_tree.h"

namespace kiv {
namespace {

// The root's own slash is kept when it is the last one left, so "/Album" gives "/" and not an
// empty text.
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

// Relative paths start from the second argument, and an empty result means failure. A ".." is
// resolved on the real folders, so "a/b/.." gives a, while "missing/.." fails.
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

// Only the last ending counts: "x.y.mp3" is music, "a.mp3.txt" is not. A name that is nothing but
// the ending passes, yet "mp3" without its dot does not.
TEST(MusicFile, KnowsTheFourEndingsInEitherCase) {
  for (const char* name : {"a.mp3", "b.MP3", "c.Mp2", "d.wma", "e.WMA", "f.wav", "g.WaV", ".mp3",
                           "x.y.mp3"}) {
    EXPECT_TRUE(isMusicFile(name)) << name;
  }
  for (const char* name : {"a.ogg", "b.m4a", "c.flac", "mp3", "a.mp4", "a.mp3.txt", "a_mp3",
                           "a.wmv", "a.MP 3", ""}) {
    EXPECT_FALSE(isMusicFile(name)) << name;
  }
}

}  // namespace
}  // namespace kiv
