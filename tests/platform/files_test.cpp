// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

using namespace kiv;
using kiv::test::TempDir;

namespace {
// Checks the folder and file helpers against real entries in a temporary folder, where an empty
// problem string means usable and other text says why not. Modes are read with lstat, so a link
// would show its own mode, not its target's. A path that cannot be examined gives 0, which matches
// none of the modes expected here.
unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

TEST(Folders, OnlyARealFolderOfOursIsUsed) {
  TempDir dir;
  EXPECT_TRUE(makePrivateFolder(dir / "new/kiv"));
  EXPECT_EQ(modeOf(dir / "new/kiv"), 0700u);

  ASSERT_EQ(::mkdir((dir / "open").c_str(), 0755), 0);
  // mkdir's mode is cut by the umask, so chmod sets 0755 exactly; under umask 077 the folder would
  // otherwise come out 0700, closed to others.
  ASSERT_EQ(::chmod((dir / "open").c_str(), 0755), 0);
  EXPECT_EQ(ownFolderProblem(dir / "open"), "");
  EXPECT_FALSE(makePrivateFolder(dir / "open")) << "others may enter it";

  ASSERT_EQ(::symlink((dir / "new/kiv").c_str(), (dir / "link").c_str()), 0);
  // With a trailing slash lstat follows the link to the folder behind it, so both spellings have
  // to be tried.
  for (const std::string& link : {dir / "link", dir / "link/"}) {
    EXPECT_EQ(ownFolderProblem(link), "is a link") << link;
    EXPECT_FALSE(makePrivateFolder(link)) << link;
  }
  kiv::test::writeFile(dir / "file", "");
  EXPECT_EQ(ownFolderProblem(dir / "file"), "is not a folder");
  EXPECT_EQ(ownFolderProblem(dir / "file/kiv"), "cannot be made (Not a directory)");
}

TEST(Folders, AFolderAnotherUserMadeFirstIsNotOurs) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root to make";
  TempDir dir;
  std::string theirs = dir / "theirs";
  ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
  // Mode 0700 is already private, which leaves the owner as the only ground for refusal.
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_EQ(ownFolderProblem(theirs), "belongs to another user");
  EXPECT_FALSE(makePrivateFolder(theirs));
}

TEST(Folders, ReadAndWriteProblemsSayWhy) {
  TempDir dir;
  kiv::test::writeFile(dir / "file", "");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_EQ(folderReadProblem(dir.path()), "");
  EXPECT_EQ(folderReadProblem(dir / "file"), "Not a directory");
  EXPECT_EQ(folderReadProblem(dir / "none"), "No such file or directory");
  EXPECT_EQ(fileReadProblem(dir / "file"), "");
  // Nothing ever opens this pipe for writing, so a plain blocking open inside the check would hang
  // the test.
  EXPECT_EQ(fileReadProblem(dir / "fifo"), "") << "a pipe is read without waiting for its writer";
  EXPECT_EQ(fileReadProblem(dir.path()), "is a folder");
  EXPECT_EQ(fileReadProblem(dir / "none"), "No such file or directory");
  EXPECT_EQ(folderWriteProblem(dir.path()), "");
  EXPECT_EQ(folderProblem(dir / "made/here"), "");
  EXPECT_EQ(folderProblem(dir / "file"), "is not a folder");
  EXPECT_EQ(folderWriteProblem(dir / "none"), "cannot be written (No such file or directory)");
}

TEST(ReplaceFile, PrivateFilesAreTheOwnersAloneAndSharedOnesTakeTheUmask) {
  const struct {
    mode_t umask;
    // 0666 without the umask's bits: 0666 & ~022 is 0644.
    unsigned shared;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    TempDir dir;
    // The umask belongs to the whole process, so it is put back before the expectations run.
    mode_t before = ::umask(c.umask);
    // Over an owner-only file too: the new one does not inherit its mode.
    kiv::test::writeFile(dir / "old", "x");
    ::chmod((dir / "old").c_str(), 0600);
    EXPECT_TRUE(replaceFile(dir / "old", "y", FileAccess::Shared));
    EXPECT_TRUE(replaceFile(dir / "new", "y", FileAccess::Shared));
    EXPECT_TRUE(createFile(dir / "created", "y", FileAccess::Shared));
    EXPECT_TRUE(replaceFile(dir / "private", "y"));
    EXPECT_TRUE(createFile(dir / "private-created", "y"));
    ::umask(before);
    for (const char* name : {"old", "new", "created"}) EXPECT_EQ(modeOf(dir / name), c.shared) << name;
    for (const char* name : {"private", "private-created"}) EXPECT_EQ(modeOf(dir / name), 0600u) << name;
  }
}
