#include "library/list_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "temp_tree.h"

namespace kiv {
namespace {

TEST(ListCommands, PrintSongsAndMusicFoldersOfTheRoot) {
  test::TempTree tree;
  tree.file("B/2.mp3");
  tree.file("B/1.MP3");
  tree.file("A/x.wav");
  tree.file("A/skip.ogg");
  std::ostringstream out, err;
  EXPECT_EQ(listSongsCommand(tree.root() + "//", out, err), 0);
  const std::string& r = tree.root();
  EXPECT_EQ(out.str(), r + "/A/x.wav\n" + r + "/B/1.MP3\n" + r + "/B/2.mp3\n");
  EXPECT_EQ(err.str(), "");
  out.str("");
  EXPECT_EQ(listFoldersCommand(tree.root(), out, err), 0);
  EXPECT_EQ(out.str(), r + "/A\n" + r + "/B\n");
}

TEST(ListCommands, RelativeFolderIsTakenFromTheWorkingFolder) {
  test::TempTree tree;
  tree.file("Album/a.mp3");
  std::string before = std::filesystem::current_path();
  std::filesystem::current_path(tree.root());
  std::ostringstream out, err;
  int code = listSongsCommand("Album/.", out, err);
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out.str(), tree.root() + "/Album/a.mp3\n");
}

TEST(ListCommands, FolderThatCannotBeReadFailsWithAMessage) {
  test::TempTree tree;
  for (const std::string& dir : {tree.path("missing"), tree.file("file.mp3"), std::string()}) {
    for (auto command : {listSongsCommand, listFoldersCommand}) {
      std::ostringstream out, err;
      EXPECT_EQ(command(dir, out, err), 1) << dir;
      EXPECT_EQ(out.str(), "");
      EXPECT_NE(err.str().find("kiv: cannot read folder \"" + dir + "\": "), std::string::npos)
          << err.str();
    }
  }
}

TEST(ListCommands, EmptyFolderListsNothing) {
  test::TempTree tree;
  std::ostringstream out, err;
  EXPECT_EQ(listSongsCommand(tree.root(), out, err), 0);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kiv
