// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/storage_folders.h"

#include <gtest/gtest.h>

#include <random>

#include "temp_tree.h"

namespace kiv {
namespace {

// Each test writes mount-table or user-dirs text into a temporary tree and checks which folder the
// lookup picks. The constructor points env, for user ann, at paths inside that tree and starts
// with an empty mount table. Tests rewrite the files between calls and expect the next answer to
// follow, so the lookups cannot keep an earlier result.
class StorageFolders : public ::testing::Test {
 protected:
  StorageFolders() {
    env.user = "ann";
    env.home = tree.folder("home/ann");
    env.configHome = tree.folder("home/ann/.config");
    env.mediaRoot = tree.folder("media");
    env.runMediaRoot = tree.folder("run/media");
    env.mountTable = tree.file("mounts", "");
  }
  void mounts(const std::string& table) { tree.file("mounts", table); }
  test::TempTree tree;
  LibraryEnvironment env;
};

TEST_F(StorageFolders, WithoutStoredFolderOrCardStartsInTheMusicFolder) {
  EXPECT_EQ(startFolderFor("", env), tree.path("home/ann/Music"));
  // $HOME stands for env.home and the final slash is dropped, so "$HOME/Audio/" gives
  // home/ann/Audio. Below, an absolute value is taken as it is, while a relative one falls back to
  // Music.
  tree.file("home/ann/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
            "XDG_MUSIC_DIR=\"$HOME/Audio/\"\n");
  EXPECT_EQ(startFolderFor("", env), tree.path("home/ann/Audio"));
  tree.file("home/ann/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"/srv/music\"\n");
  EXPECT_EQ(userMusicFolder(env), "/srv/music");
  tree.file("home/ann/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"relative\"\n");
  EXPECT_EQ(userMusicFolder(env), tree.path("home/ann/Music"));
}

TEST_F(StorageFolders, StoredAbsoluteFolderWinsAndOthersFallBack) {
  EXPECT_EQ(startFolderFor("/media/card/Music/Album/", env), "/media/card/Music/Album");
  EXPECT_EQ(startFolderFor("Album", env), tree.path("home/ann/Music"));
}

TEST_F(StorageFolders, FirstMountedRemovableMediumIsTheCard) {
  std::string media = tree.path("media/ann");
  std::string runMedia = tree.path("run/media/ann");
  // ZED's line comes before my card's, yet my card is expected: mediaRoot wins over runMediaRoot
  // whatever the line order. The table writes a space as the octal escape \040, which must be
  // decoded.
  mounts(
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdc1 " +
      runMedia +
      "/ZED vfat rw 0 0\n"
      "/dev/sdb1 " +
      media +
      "/my\\040card vfat rw 0 0\n"
      "/dev/sdd1 " +
      media +
      "/other/deeper vfat rw 0 0\n"
      "/dev/sde1 " +
      tree.path("media/bob") + "/BOBS vfat rw 0 0\n");
  EXPECT_EQ(storageCardFolder(env), media + "/my card");
  mounts("/dev/sdc1 " + runMedia + "/ZED vfat rw 0 0\n");
  EXPECT_EQ(storageCardFolder(env), runMedia + "/ZED");
  env.mountTable = tree.path("no-such-table");
  EXPECT_EQ(storageCardFolder(env), tree.path("home/ann/Music"));
}

// Whatever the two files hold, the answer is an absolute folder.
TEST_F(StorageFolders, GarbageInTheMountTableOrUserDirsStillGivesAFolder) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(7);
  // These characters can form parts of \040 and "$HOME, break lines early, or give invalid UTF-8
  // through 0xFF.
  const char pieces[] = {'/', ' ', '\\', '0',  '4', '"', '$',    'H',
                         'O', 'M', 'E',  '\n', '=', 'X', '\xFF', 'a'};
  for (int round = 0; round < 200; ++round) {
    std::string table = "/dev/sdb1 " + tree.path("media/ann") + "/";
    std::string dirs = "XDG_MUSIC_DIR=";
    for (int i = 0; i < 40; ++i) table.push_back(pieces[rng() % sizeof pieces]);
    for (int i = 0; i < 40; ++i) dirs.push_back(pieces[rng() % sizeof pieces]);
    mounts(table);
    tree.file("home/ann/.config/user-dirs.dirs", dirs);
    std::string folder = storageCardFolder(env);
    // This has to stop the test, because front() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/') << table << " | " << dirs;
  }
}

}  // namespace
}  // namespace kiv
