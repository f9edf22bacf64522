// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/settings.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"
#include "platform/reg_file_store.h"
#include "support/headless_app.h"
#include "support/temp_dir.h"

using namespace kiv;
using kiv::test::readFile;
using kiv::test::TempDir;
using kiv::test::writeFile;
using Bytes = kiv::test::Bytes;

namespace {
// These tests run the settings code against real files and against stores opened without a path.
// Most of them load once to fill a store with defaults, change a stored value, then load again and
// check both the Settings in memory and what the store kept. A second RegFileStore on the same
// path shows what reached the disk, since it shares no state with the first. The later tests
// damage, remove or block the settings file; the blocked starts run in a forked child, so a hang
// or abort there fails one case and not the whole run.
const std::string Card = "/media/user/CARD";

// Uses EXPECT because gtest's ASSERT macros need a void function. After a failed read the caller
// gets a default StoredValue, and the failure message names the value.
StoredValue value(SettingsStore& s, const char* name) {
  StoredValue v;
  EXPECT_TRUE(s.read(SettingsKey, name, v)) << name;
  return v;
}
}  // namespace

// Compares the whole file, so the order, the width and the spelling of each value are all fixed.
// Four-byte numbers appear as dword and one-byte ones as hex(4): volume 80 is dword:00000050,
// OffLCD 25 is hex(4):19. The test never flushes, so loadSettings itself must have written the
// file.
TEST(Settings, FirstRunWritesTheSixteenDefaultsInOrder) {
  TempDir dir;
  RegFileStore store(dir / "settings.reg");
  Settings s;
  loadSettings(store, Card, s);
  EXPECT_EQ(s.LastFolder, Card);
  EXPECT_EQ(readFile(dir / "settings.reg"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"
            "\"LastFolder\"=\"/media/user/CARD\"\n\"LastMusic\"=\"\"\n"
            "\"MusicVolume\"=dword:00000050\n\"OffLCD\"=hex(4):19\n\"ACOffLCD\"=hex(4):00\n"
            "\"RepeatAlbum\"=hex(4):00\n\"PlayShuffle\"=hex(4):00\n"
            "\"AlwaysLoadEmbedAlbumPic\"=hex(4):00\n\"SaveLastMusic\"=hex(4):01\n"
            "\"LastPaused\"=hex(4):00\n\"LastDuration\"=dword:00000000\n\"SafeMode\"=hex(4):00\n"
            "\"ResumeAfterCall\"=hex(4):01\n\"FullScreenAlbum\"=hex(4):01\n"
            "\"FastAlbumPic\"=hex(4):01\n\"NoSoftKey\"=hex(4):00\n");
}

TEST(Settings, ADeletedValueReturnsWithItsDefaultAndWidth) {
  TempDir dir;
  {
    // The inner scope ends this store before the next one opens the path, so the second load can
    // only know what the file holds.
    RegFileStore store(dir / "settings.reg");
    Settings s;
    loadSettings(store, Card, s);
    store.writeNumber(SettingsKey, "PlayShuffle", 1, 4);  // as writeSetting stores it
    store.remove(SettingsKey, "OffLCD");
    store.flush();
  }
  RegFileStore store(dir / "settings.reg");
  Settings s;
  loadSettings(store, Card, s);
  EXPECT_EQ(s.OffLCD, 25);
  EXPECT_EQ(s.PlayShuffle, 1);
  StoredValue v = value(store, "OffLCD");
  // The repaired value has the one-byte width of its default, although PlayShuffle next to it was
  // stored with four bytes and still loads as 1.
  EXPECT_EQ(v.dataBytes, 1u);
  EXPECT_EQ(v.number, 25u);
  // The test did not flush after the second load, so a fresh store finding OffLCD proves the
  // repair was saved by loadSettings.
  RegFileStore reread(dir / "settings.reg");
  EXPECT_EQ(value(reread, "OffLCD").dataBytes, 1u);
}

TEST(Settings, LoudVolumeIsCappedInMemoryOnly) {
  TempDir dir;
  RegFileStore store(dir / "settings.reg");
  Settings first;
  // This first load fills the store with the defaults, so the later write changes one value in an
  // otherwise complete group.
  loadSettings(store, Card, first);
  store.writeNumber(SettingsKey, "MusicVolume", 150, 4);
  Settings s;
  loadSettings(store, Card, s);
  EXPECT_EQ(s.MusicVolume, 100u);
  // The cap applies to the Settings field alone: 150 loads as 100, while the store keeps 150.
  EXPECT_EQ(value(store, "MusicVolume").number, 150u);
}

// A stored "/" must survive as it is, with no trimming down to an empty path. Only the empty
// string gives way to the folder passed to loadSettings.
TEST(Settings, LastFolderRootIsUsedAndEmptyFallsBack) {
  struct Case {
    const char* stored;
    std::string expected;
  } cases[] = {{"/", "/"}, {"", Card}, {"/home/u/Music", "/home/u/Music"}};
  for (const Case& c : cases) {
    RegFileStore store;
    Settings first;
    loadSettings(store, Card, first);
    store.writeString(SettingsKey, "LastFolder", c.stored);
    Settings s;
    loadSettings(store, Card, s);
    EXPECT_EQ(s.LastFolder, c.expected) << c.stored;
  }
}

TEST(Settings, OversizedValuesCountAsUnreadable) {
  RegFileStore store;
  Settings first;
  loadSettings(store, Card, first);
  // The string can be written, but 5000 characters are more than the load accepts, so the folder
  // falls back to Card as if the value could not be read.
  store.writeString(SettingsKey, "LastFolder", std::string(5000, 'a'));
  Settings s;
  loadSettings(store, Card, s);
  EXPECT_EQ(s.LastFolder, Card);
}

// Two lines are bad: the hex(4) value zz and the line without a name. The readable values around
// them must load, including the escaped quotes in LastFolder and DebugOn, which is not one of the
// sixteen defaults.
TEST(Settings, DamagedFileLosesNothingReadableAndKeepsTheOriginal) {
  TempDir dir;
  const std::string damaged =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n"
      "\"MusicVolume\"=dword:00000031\n"
      "\"OffLCD\"=hex(4):zz\n"
      "garbage line\n"
      "\"LastFolder\"=\"/srv/music \\\"live\\\"\"\n"
      "\"DebugOn\"=dword:00000001\n";
  writeFile(dir / "settings.reg", damaged);
  RegFileStore store(dir / "settings.reg");
  EXPECT_EQ(store.damagedLines(), 2);
  Settings s;
  loadSettings(store, Card, s);
  // dword:00000031 is hexadecimal, so the volume is 3 * 16 + 1 = 49.
  EXPECT_EQ(s.MusicVolume, 49u);
  EXPECT_EQ(s.LastFolder, "/srv/music \"live\"");
  EXPECT_EQ(s.DebugOn, 1);
  EXPECT_EQ(s.OffLCD, 25);  // repaired
  // The copy must equal the damaged text byte for byte, because the rewritten settings file no
  // longer holds the lines that failed to parse.
  EXPECT_EQ(readFile(dir / "settings.reg.bad"), damaged);
  RegFileStore reread(dir / "settings.reg");
  // The rewritten file parses without a bad line, so a later start does not meet the same damage
  // again.
  EXPECT_EQ(reread.damagedLines(), 0);
  EXPECT_EQ(value(reread, "OffLCD").number, 25u);
  EXPECT_EQ(value(reread, "DebugOn").number, 1u);
}

TEST(Settings, CompanionTimeFormatIsReadButNeverCreated) {
  RegFileStore store;
  Settings s;
  loadSettings(store, Card, s);
  // Loading must not create this key: it belongs to another program, and its absence simply means
  // no time format was set.
  EXPECT_FALSE(store.keyExists(CompanionKey));
  bool created;
  store.createKey(CompanionKey, created);
  store.writeString(CompanionKey, "TimeFormat", "HH:mm");
  loadSettings(store, Card, s);
  EXPECT_EQ(s.TimeFormat, "HH:mm");
}

TEST(Settings, TagCodePageIsReadWhenPresentAndNeverRepaired) {
  RegFileStore store;
  Settings first;
  loadSettings(store, Card, first);
  EXPECT_EQ(first.TagCodePage, 0u);
  Settings s;
  loadSettings(store, Card, s);
  StoredValue v;
  // Two loads have run by now and neither added the value, unlike the sixteen defaults, which a
  // load writes when they are missing. The field reads 0 while nothing is stored.
  EXPECT_FALSE(store.read(SettingsKey, "TagCodePage", v));
  store.writeNumber(SettingsKey, "TagCodePage", 1251, 4);
  loadSettings(store, Card, s);
  EXPECT_EQ(s.TagCodePage, 1251u);
}

// The program reads its tags in the stored code page; one it cannot read is
// logged once and leaves Windows-1252.
TEST(Settings, TagCodePageReachesTheSharedReader) {
  // The four title bytes are valid in both code pages, so the text shows which one was used: CA E8
  // ED EE reads as "Кино" in 1251 and as "Êèíî" in 1252.
  const Bytes v1 = kiv::test::id3v1("\xCA\xE8\xED\xEE", "", "", "", 0);
  struct Case {
    uint32_t stored;
    const char* title;
    int logLines;
  } cases[] = {{1251, "Кино", 0}, {1234, "Êèíî", 1}};
  for (const Case& c : cases) {
    kiv::test::HeadlessApp h;
    h.store("DebugOn", 1);
    h.store("TagCodePage", c.stored, 4);
    h.start();
    kiv::test::TempFolder folder;
    MediaInfoReader& reader = *h.app->sharedReader;
    // The reader is shared, so its lock is taken before open. The guard is declared after h and is
    // therefore released before h is destroyed.
    std::lock_guard hold(reader.objectLock());
    reader.open(folder.write("song.mp3", v1));
    TrackInfo info;
    EXPECT_TRUE(reader.readTags(info, false, {}));
    EXPECT_EQ(info.title, c.title) << c.stored;
    reader.close();
    h.quit();
    auto lines = h.logMessages();
    // Counts the exact message for 1234 in both cases, so the supported page 1251 must give 0 and
    // the unsupported one exactly 1.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TagCodePage 1234 is not supported, using 1252"),
              c.logLines)
        << c.stored;
  }
}

TEST(Settings, SaveLastSongWritesTheGroup) {
  RegFileStore store;
  Settings s;
  loadSettings(store, Card, s);
  // The path, the paused flag and the position in seconds belong together: true is stored as 1,
  // and 83 takes four bytes.
  ASSERT_TRUE(saveLastSong(store, s, "/m/a.mp3", true, 83));
  EXPECT_EQ(value(store, "LastMusic").text, "/m/a.mp3");
  EXPECT_EQ(value(store, "LastPaused").number, 1u);
  EXPECT_EQ(value(store, "LastDuration").number, 83u);
  EXPECT_EQ(value(store, "LastDuration").dataBytes, 4u);
}

TEST(RegFileStore, StringsWithQuotesBackslashesAndNewlinesRoundTrip) {
  TempDir dir;
  const std::string odd = "C:\\x \"y\"\nz\r";
  {
    RegFileStore store(dir / "s.reg");
    bool created;
    store.createKey(SettingsKey, created);
    EXPECT_TRUE(created);
    store.writeString(SettingsKey, "CurrentTitle", odd);
    ASSERT_TRUE(store.flush());
  }
  RegFileStore store(dir / "s.reg");
  EXPECT_EQ(value(store, "CurrentTitle").text, odd);
  // The size counts two bytes for each character plus a terminator: the 11 characters here give
  // (11 + 1) * 2 = 24.
  EXPECT_EQ(value(store, "CurrentTitle").dataBytes, (odd.size() + 1) * 2);
}

TEST(RegFileStore, AFlushKeepsWhatAnotherProgramWroteMeanwhile) {
  TempDir dir;
  RegFileStore store(dir / "settings.reg");
  Settings s;
  loadSettings(store, Card, s);
  {
    // The lock-screen program sets its clock format while KIV runs.
    RegFileStore other(dir / "settings.reg");
    bool created;
    other.createKey(CompanionKey, created);
    other.writeString(CompanionKey, "TimeFormat", "HH:mm");
    ASSERT_TRUE(other.flush());
  }
  // This store was loaded before the other one wrote, so its own picture of the file is out of
  // date. Saving must merge its change into the file as it is now, or the clock format would be
  // lost.
  ASSERT_TRUE(writeSetting(store, "MusicVolume", 33));
  RegFileStore reread(dir / "settings.reg");
  StoredValue v;
  ASSERT_TRUE(reread.read(CompanionKey, "TimeFormat", v));
  EXPECT_EQ(v.text, "HH:mm");
  EXPECT_EQ(value(reread, "MusicVolume").number, 33u);
  EXPECT_EQ(value(reread, "OffLCD").number, 25u);

  // A file removed under the running program comes back whole.
  std::filesystem::remove(dir / "settings.reg");
  // Only PlayShuffle changes here, yet OffLCD must be back too, so the store writes out all it
  // holds when the file is missing.
  ASSERT_TRUE(writeSetting(store, "PlayShuffle", 1));
  RegFileStore again(dir / "settings.reg");
  EXPECT_EQ(value(again, "OffLCD").number, 25u);
  EXPECT_EQ(value(again, "PlayShuffle").number, 1u);
}

namespace {

// Every name in the folder with its type, mode and contents (or link target).
std::string folderState(const std::string& folder) {
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    struct stat st {};
    // lstat describes the link itself. stat would follow it, and for a link to itself it would
    // fail.
    lstat(e.path().c_str(), &st);
    std::string entry = e.path().filename().string() + " " + std::to_string(st.st_mode) + " ";
    // Contents are read from regular files only, since opening a FIFO for reading would wait for a
    // writer.
    if (S_ISREG(st.st_mode)) entry += readFile(e.path());
    if (S_ISLNK(st.st_mode)) entry += std::filesystem::read_symlink(e.path()).string();
    entries.push_back(entry);
  }
  // directory_iterator gives no fixed order, so the entries are sorted to make two snapshots
  // comparable.
  std::sort(entries.begin(), entries.end());
  std::string out;
  for (const std::string& e : entries) out += e + "\n";
  return out;
}

// Serves as both user and group id for the child that must not get past the file's permissions.
constexpr uid_t Nobody = 65534;

// A start on path in a child process, so that one that aborts or waits on the
// file fails its case only. 0 when it ran on the defaults, said why, and would
// not store a change.
int exitOfStartOn(const std::string& path, bool asNobody) {
  pid_t child = fork();
  if (child == 0) {
    // A child stuck opening the FIFO is killed by SIGALRM after ten seconds, so waitpid below
    // returns.
    alarm(10);
    // Root could read a file of mode 0, so the child gives up root first. The groups and the group
    // id go before the user id, because without root they could no longer be changed.
    if (asNobody && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
         setresuid(Nobody, Nobody, Nobody) != 0))
      _exit(2);
    RegFileStore store(path);
    Settings s;
    loadSettings(store, Card, s);
    bool defaults = s.MusicVolume == 80 && s.OffLCD == 25 && s.LastFolder == Card;
    bool stored = writeSetting(store, "MusicVolume", 7);
    // _exit ends the child without running the parent's exit handlers or returning into the test
    // runner. All three conditions must hold: defaults in use, an error text set, and the write
    // refused.
    _exit(defaults && !store.error().empty() && !stored ? 0 : 1);
  }
  // If no child was waited for, status stays -1, which does not read as a normal exit and so fails
  // the case.
  int status = -1;
  waitpid(child, &status, 0);
  // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: an exit code of 1
  // arrives as 256.
  return status;
}

}  // namespace

// A settings file that is there but cannot be read holds the user's values:
// the start runs on the defaults and leaves it, and its folder, as they were.
TEST(Settings, AnUnreadableFileIsLeftAloneAndTheDefaultsUsed) {
  // The saved volume is 0x21, or 33, so a child that did manage to read the file would not show
  // the default 80.
  const std::string saved =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n\"MusicVolume\"=dword:00000021\n";
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool asNobody;
  } cases[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
      {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, false},
      {"a link to itself", [](const std::string& p) { symlink(p.c_str(), p.c_str()); }, false},
      {"no permission",
       [&](const std::string& p) {
         // Written before the mode is cleared, since an ordinary user could not open the file for
         // writing afterwards.
         writeFile(p, saved);
         chmod(p.c_str(), 0);
       },
       true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    chmod(dir.path().c_str(), 0777);  // others may write here: only the file is closed to them
    const std::string path = dir / "settings.reg";
    c.make(path);
    // Taken after make has set the case up, so any extra file, changed mode or new content comes
    // from the start alone.
    const std::string before = folderState(dir.path());
    int status = exitOfStartOn(path, c.asNobody);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": status " << status;
    EXPECT_EQ(folderState(dir.path()), before) << c.what;
  }
}

TEST(Settings, AnUnreadableFileIsLoggedOnce) {
  TempDir config;
  // A folder in the place of the file makes the read fail for every user, root included.
  std::filesystem::create_directory(config / "settings.reg");
  PlatformOptions options;
  options.settingsFile = config / "settings.reg";
  test::HeadlessApp h(options);
  h.start();
  h.quit();
  auto lines = h.logMessages();
  auto said = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    // Looks for the path and the word "defaults" in one line, so the rest of the wording may
    // change.
    return l.find(options.settingsFile) != std::string::npos && l.find("defaults") != std::string::npos;
  });
  EXPECT_EQ(said, 1) << testing::PrintToString(lines);
}
