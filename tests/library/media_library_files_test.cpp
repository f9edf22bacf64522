// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/media_library_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "temp_tree.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Checks that the media library files of device and card can be set aside as backups and put back
// without losing a copy. The fixture points the environment at a temporary tree, and
// mediaLibraryPaths derives a library and a backup path for both places. hideMediaLibrary moves
// library to backup and restoreMediaLibrary moves it back; both log the source path followed by 1
// if it moved or 0 if not. Three moving functions are also tested directly.
class MediaLibraryFiles : public ::testing::Test {
 protected:
  MediaLibraryFiles() {
    env.user = "ann";
    env.home = tree.folder("home");
    env.configHome = tree.folder("home/.config");
    env.mountTable = tree.file("mounts", "");
    env.deviceRoot = tree.folder("device");
    // paths is a snapshot: changing env later, as the first test does with deviceRoot, leaves it
    // as it was.
    paths = mediaLibraryPaths(env);
  }
  std::vector<std::string> present() const {
    std::vector<std::string> out;
    // The fixed order, library before backup, lets a test see from the contents alone whether two
    // files were swapped.
    for (const std::string* p :
         {&paths.deviceLibrary, &paths.deviceBackup, &paths.cardLibrary, &paths.cardBackup}) {
      if (fs::exists(*p)) out.push_back(test::readFile(*p));
    }
    return out;
  }
  // Declared first, so the tree is built before and destroyed after the members that hold paths
  // into it.
  test::TempTree tree;
  LibraryEnvironment env;
  MediaLibraryPaths paths;
};

TEST_F(MediaLibraryFiles, PathsLieUnderTheDeviceRootAndTheCardFolder) {
  EXPECT_EQ(paths.deviceLibrary,
            tree.path("device/Application Data/Microsoft/Media Player/XMEMediaLibrary.mlb"));
  EXPECT_EQ(paths.deviceBackup,
            tree.path("device/Application Data/Microsoft/Media Player/XMEMediaLibrary.bak"));
  // No card: under the music folder.
  EXPECT_EQ(paths.cardLibrary, tree.path("home/Music/MSMETADATA/XMEMediaLibrary.mlb"));
  EXPECT_EQ(paths.cardBackup, tree.path("home/Music/MSMETADATA/XMEMediaLibrary.bak"));
  env.deviceRoot = "/";
  EXPECT_EQ(mediaLibraryPaths(env).deviceLibrary,
            "/Application Data/Microsoft/Media Player/XMEMediaLibrary.mlb");
}

TEST_F(MediaLibraryFiles, BothLibrariesAreSetAsideAndPutBack) {
  // tree.file takes a path relative to the root, so the root and its slash are cut off.
  tree.file(paths.deviceLibrary.substr(tree.root().size() + 1), "device");
  tree.file(paths.cardLibrary.substr(tree.root().size() + 1), "card");
  std::vector<std::string> log;
  auto logLine = [&](const std::string& line) { log.push_back(line); };
  hideMediaLibrary(env, logLine);
  EXPECT_FALSE(fs::exists(paths.deviceLibrary));
  EXPECT_FALSE(fs::exists(paths.cardLibrary));
  EXPECT_EQ(test::readFile(paths.deviceBackup), "device");
  EXPECT_EQ(test::readFile(paths.cardBackup), "card");
  EXPECT_EQ(log, (std::vector<std::string>{paths.deviceLibrary + " 1", paths.cardLibrary + " 1"}));
  log.clear();
  restoreMediaLibrary(env, logLine);
  EXPECT_EQ(test::readFile(paths.deviceLibrary), "device");
  EXPECT_EQ(test::readFile(paths.cardLibrary), "card");
  EXPECT_FALSE(fs::exists(paths.deviceBackup));
  EXPECT_FALSE(fs::exists(paths.cardBackup));
  // Restoring logs the backup path, as that is now the source of the move.
  EXPECT_EQ(log, (std::vector<std::string>{paths.deviceBackup + " 1", paths.cardBackup + " 1"}));
}

TEST_F(MediaLibraryFiles, LeftoverBackupAndNewLibraryBothStay) {
  tree.file(paths.deviceLibrary.substr(tree.root().size() + 1), "new");
  tree.file(paths.deviceBackup.substr(tree.root().size() + 1), "old");
  // Hiding finds the backup name taken and restoring finds the library name taken, so neither
  // moves anything.
  hideMediaLibrary(env, nullptr);
  EXPECT_EQ(present(), (std::vector<std::string>{"new", "old"}));
  restoreMediaLibrary(env, nullptr);
  EXPECT_EQ(present(), (std::vector<std::string>{"new", "old"}));
}

TEST_F(MediaLibraryFiles, MissingFilesAndFoldersAreNotMoved) {
  fs::create_directories(paths.deviceLibrary);  // a folder by that name is no library
  std::vector<std::string> log;
  hideMediaLibrary(env, [&](const std::string& line) { log.push_back(line); });
  EXPECT_TRUE(fs::is_directory(paths.deviceLibrary));
  EXPECT_FALSE(fs::exists(paths.deviceBackup));
  // A 0 is logged for the folder and for the missing card library alike.
  EXPECT_EQ(log, (std::vector<std::string>{paths.deviceLibrary + " 0", paths.cardLibrary + " 0"}));
}

// Every way of moving refuses an existing target, whatever the file
// system's plain rename would do.
TEST_F(MediaLibraryFiles, NoMoveEverReplacesATarget) {
  using Move = bool (*)(const std::string&, const std::string&);
  for (Move move : {Move(moveNoReplace), Move(moveByLink), Move(moveByCheckedRename)}) {
    std::string from = tree.file("from", "source");
    std::string to = tree.file("to", "target");
    EXPECT_FALSE(move(from, to));
    EXPECT_EQ(test::readFile(from), "source");
    EXPECT_EQ(test::readFile(to), "target");
    fs::remove(to);
    EXPECT_TRUE(move(from, to));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::readFile(to), "source");
    EXPECT_FALSE(move(tree.path("missing"), tree.path("also-missing")));
    fs::remove(to);
  }
  std::string from = tree.file("from", "source");
  // A dangling link is a taken name, but a check that follows links would report it free and the
  // rename would replace it.
  tree.link("dangling", tree.path("nowhere"));
  EXPECT_FALSE(moveByCheckedRename(from, tree.path("dangling")));
  EXPECT_TRUE(fs::is_symlink(tree.path("dangling")));
}

TEST_F(MediaLibraryFiles, ExistsMeansAReadableFileWithoutBlocking) {
  EXPECT_TRUE(fileExists(tree.file("plain")));
  EXPECT_FALSE(fileExists(tree.folder("folder")));
  EXPECT_FALSE(fileExists(tree.path("missing")));
  ASSERT_EQ(mkfifo(tree.path("fifo").c_str(), 0600), 0);
  // Nothing writes to this FIFO, so a plain blocking open for reading would hang the test.
  EXPECT_TRUE(fileExists(tree.path("fifo")));
}

}  // namespace
}  // namespace kiv
