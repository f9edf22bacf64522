// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/reg_file_store.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kiv {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

constexpr const char* Key = "Software\\Wex\\KIV";

// The unnamed (default) value of a key is a value like any other: writing it
// must not be mistaken for creating the key, and removing it must remove it.
TEST(RegFileStore, UnnamedValueIsKeptWrittenAndRemoved) {
  TempDir dir;
  {
    RegFileStore store(dir / "settings.reg");
    ASSERT_TRUE(store.writeString(Key, "", "default"));
    StoredValue v;
    ASSERT_TRUE(store.read(Key, "", v));
    EXPECT_EQ(v.text, "default");
    ASSERT_TRUE(store.flush());
  }
  RegFileStore reread(dir / "settings.reg");
  StoredValue v;
  ASSERT_TRUE(reread.read(Key, "", v));
  EXPECT_EQ(v.text, "default");
  ASSERT_TRUE(reread.remove(Key, ""));
  EXPECT_FALSE(reread.read(Key, "", v));
  ASSERT_TRUE(reread.flush());
  EXPECT_FALSE(RegFileStore(dir / "settings.reg").read(Key, "", v));
  EXPECT_TRUE(RegFileStore(dir / "settings.reg").keyExists(Key));
}

std::vector<std::string> names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename());
  std::sort(out.begin(), out.end());
  return out;
}

std::string fileWith(int values) {
  std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n";
  for (int i = 0; i < values; ++i)
    text += "\"V" + std::to_string(i) + "\"=\"" + std::string(200, 'x') + "\"\n";
  return text;
}

TEST(RegFileStore, ValuesStayFoundAndInOrderAcrossRemovalsAndRepeats) {
  TempDir dir;
  writeFile(dir / "settings.reg",
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"
            "\"a\"=dword:00000001\n\"b\"=dword:00000002\n\"a\"=dword:00000003\n\"c\"=\"x\"\n\"d\"=hex(4)"
            ":04\n");
  RegFileStore store(dir / "settings.reg");
  StoredValue v;
  ASSERT_TRUE(store.read(Key, "a", v));
  EXPECT_EQ(v.number, 3u);  // the later line wins, in the earlier place
  ASSERT_TRUE(store.remove(Key, "b"));
  ASSERT_TRUE(store.read(Key, "c", v));
  EXPECT_EQ(v.text, "x");
  ASSERT_TRUE(store.read(Key, "d", v));
  EXPECT_EQ(v.number, 4u);
  store.writeNumber(Key, "b", 5, 4);
  store.writeNumber(Key, "d", 6, 1);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(readFile(dir / "settings.reg"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"
            "\"a\"=dword:00000003\n\"c\"=\"x\"\n\"d\"=hex(4):06\n\"b\"=dword:00000005\n");
}

// Dotfile managers keep the settings as a link into their own folder.
TEST(RegFileStore, WritesGoThroughLinksToTheirTarget) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name -> target, relative to the folder
  } cases[] = {
      {"relative", {{"settings.reg", "dotfiles/kiv.reg"}}},
      {"absolute", {{"settings.reg", ""}}},
      {"chain", {{"settings.reg", "middle.reg"}, {"middle.reg", "dotfiles/kiv.reg"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    const std::string target = dir / "dotfiles/kiv.reg";
    writeFile(target, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n\"Kept\"=dword:00000007\n");
    for (const auto& [name, to] : c.links)
      ASSERT_EQ(symlink(to.empty() ? target.c_str() : to.c_str(), (dir / name).c_str()), 0);
    {
      RegFileStore store(dir / "settings.reg");
      store.writeNumber(Key, "MusicVolume", 33, 4);
      ASSERT_TRUE(store.flush()) << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "settings.reg")) << c.what;
    EXPECT_EQ(readFile(target),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"
              "\"Kept\"=dword:00000007\n\"MusicVolume\"=dword:00000021\n")
        << c.what;
    EXPECT_EQ(names(dir / "dotfiles"), std::vector<std::string>{"kiv.reg"}) << c.what;
  }
}

// A writer killed the moment its temporary gets a name leaves the old file
// whole, and nothing lasts past the next start.
TEST(RegFileStore, AWriterKilledMidFlushLeavesNothingBehind) {
  TempDir dir;
  const std::string path = dir / "settings.reg";
  writeFile(path, fileWith(2000));
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
  pid_t child = fork();
  if (child == 0) {
    RegFileStore store(path);
    for (uint32_t i = 0;; ++i) {
      store.writeNumber(Key, "V0", i, 4);
      store.flush();
    }
  }
  struct pollfd ready {
    watch, POLLIN, 0
  };
  EXPECT_EQ(poll(&ready, 1, 10000), 1) << "no temporary appeared";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(watch);

  RegFileStore next(path);
  EXPECT_EQ(next.damagedLines(), 0);
  StoredValue v;
  EXPECT_TRUE(next.read(Key, "V1999", v));
  EXPECT_EQ(names(dir.path()), std::vector<std::string>{"settings.reg"});
}

pid_t deadPid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A temporary beside the file is removed at a start only when no writer can
// still be on it: not held open, and its writer dead or its pid reused since.
TEST(RegFileStore, AStartRemovesOnlyAbandonedTemporaries) {
  const std::string dead = std::to_string(deadPid()), self = std::to_string(getpid());
  struct Case {
    std::string name;
    bool old, held, removed;
  } cases[] = {
      {"settings.reg.tmp-" + dead + "-1", false, false, true},
      {"settings.reg.bad.tmp-" + dead + "-1", false, false, true},
      {"settings.reg.tmp-" + self + "-1", true, false, true},    // pid reused since
      {"settings.reg.tmp-" + self + "-2", false, false, false},  // may be a writer just starting
      {"settings.reg.tmp-" + self + "-3", true, true, false},    // a writer on it
      {"settings.reg.tmp-" + dead + "-", false, false, false},
      {"settings.reg.tmp-x" + dead + "-1", false, false, false},
      {"settings.reg2.tmp-" + dead + "-1", false, false, false},
      {"settings.reg.bad", true, false, false},
  };
  TempDir dir;
  std::vector<int> held;
  for (const Case& c : cases) {
    std::string path = dir / c.name;
    writeFile(path, "partial");
    if (c.old) {
      struct timespec times[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
      utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    if (c.held) {
      held.push_back(open(path.c_str(), O_RDONLY | O_CLOEXEC));
      flock(held.back(), LOCK_EX);
    }
  }
  RegFileStore store(dir / "settings.reg");
  for (const Case& c : cases) EXPECT_EQ(!std::filesystem::exists(dir / c.name), c.removed) << c.name;
  for (int fd : held) close(fd);
}

}  // namespace
}  // namespace kiv
