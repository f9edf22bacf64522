// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/list_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "temp_tree.h"

namespace kiv {
namespace {

// Checks what the song and folder listing commands write and return, given a folder and two string
// streams. Paths come out absolute and sorted, with a newline or a chosen character after each. A
// listing returns 0 even when it is empty, and a folder that cannot be read returns 1 with a
// message on the error stream.
TEST(ListCommands, PrintSongsAndMusicFoldersOfTheRoot) {
  test::TempTree tree;
  tree.file("B/2.mp3");
  tree.file("B/1.MP3");
  tree.file("A/x.wav");
  tree.file("A/y.ogg");
  tree.file("A/skip.aac");
  tree.file("C/1.flac");
  std::ostringstream out, err;
  // The trailing "//" must not show up in the printed paths.
  EXPECT_EQ(listSongsCommand(tree.root() + "//", out, err), 0);
  const std::string& r = tree.root();
  EXPECT_EQ(out.str(), r + "/A/x.wav\n" + r + "/A/y.ogg\n" + r + "/B/1.MP3\n" + r + "/B/2.mp3\n" + r +
                           "/C/1.flac\n");
  EXPECT_EQ(err.str(), "");
  out.str("");
  EXPECT_EQ(listFoldersCommand(tree.root(), out, err), 0);
  EXPECT_EQ(out.str(), r + "/A\n" + r + "/B\n" + r + "/C\n");
}

TEST(ListCommands, RelativeFolderIsTakenFromTheWorkingFolder) {
  test::TempTree tree;
  tree.file("Album/a.mp3");
  std::string before = std::filesystem::current_path();
  std::filesystem::current_path(tree.root());
  std::ostringstream out, err;
  int code = listSongsCommand("Album/.", out, err);
  // The working folder belongs to the whole process, so it is put back before the checks.
  std::filesystem::current_path(before);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out.str(), tree.root() + "/Album/a.mp3\n");
}

TEST(ListCommands, FolderThatCannotBeReadFailsWithAMessage) {
  test::TempTree tree;
  for (const std::string& dir : {tree.path("missing"), tree.file("file.mp3"), std::string()}) {
    for (auto command : {listSongsCommand, listFoldersCommand}) {
      std::ostringstream out, err;
      // A function pointer carries no default arguments, so the last two are written out.
      EXPECT_EQ(command(dir, out, err, '\n', std::string()), 1) << dir;
      EXPECT_EQ(out.str(), "");
      EXPECT_NE(err.str().find("kiv: cannot read folder \"" + dir + "\": "), std::string::npos)
          << err.str();
    }
  }
}

// A newline is a legal character in a name; NUL is the one that is not.
TEST(ListCommands, NulAfterEachPathKeepsNamesWithNewlinesWhole) {
  test::TempTree tree;
  tree.file("Two\nLines/a.mp3");
  tree.file("Plain/b\nc.mp3");
  const std::string& r = tree.root();
  std::ostringstream songs, folders, err;
  EXPECT_EQ(listSongsCommand(r, songs, err, '\0'), 0);
  // The NUL is added as a char; inside a literal it would end the string there.
  EXPECT_EQ(songs.str(), r + "/Plain/b\nc.mp3" + '\0' + r + "/Two\nLines/a.mp3" + '\0');
  EXPECT_EQ(listFoldersCommand(r, folders, err, '\0'), 0);
  EXPECT_EQ(folders.str(), r + "/Plain" + '\0' + r + "/Two\nLines" + '\0');
}

TEST(ListCommands, EmptyFolderListsNothing) {
  test::TempTree tree;
  std::ostringstream out, err;
  EXPECT_EQ(listSongsCommand(tree.root(), out, err), 0);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kiv
