// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

using namespace kiv;
using kiv::test::readFile;
using kiv::test::TempDir;
using kiv::test::writeFile;

namespace {
// A clock that stands still at 09:05:03, so that the bytes of a whole log line can be written down
// in the tests. The log's lines need just localTime(); the other methods are there because the
// interface asks for them.
struct FixedClock : Clock {
  LocalTime t{2026, 1, 1, 9, 5, 3, 4};
  uint32_t tickCount() override { return 0; }
  LocalTime localTime() override { return t; }
  void sleep(uint32_t) override {}
  uint32_t waitFor(ThreadSignal&, uint32_t, uint32_t) override { return 0; }
};

// Writes each unit low byte first, so 'A' becomes 41 00. No byte order mark is put in front, and
// the files compared with this must have none.
std::string utf16le(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += char(c & 0xFF), out += char(c >> 8);
  return out;
}
}  // namespace

TEST(Log, LineBytesMatchTheFormat) {
  TempDir dir;
  FixedClock clock;
  // The function given here supplies the number in the second column of each line.
  Log log(clock, [] { return uint64_t{1000000}; });
  ASSERT_TRUE(log.open(dir / "kiv.log"));
  log.write("SetAllTimer");
  // close() adds the "quit" line itself, which is why it is expected below though no test writes
  // it.
  log.close();
  EXPECT_EQ(readFile(dir / "kiv.log"),
            utf16le(u"09:05:03 \t1000000 \tSetAllTimer\r\n09:05:03 \t1000000 \tquit\r\n"));
}

TEST(Log, LongMessagesAndLinesAreCutButKeepTheirEnd) {
  LocalTime t{2026, 1, 1, 23, 59, 59, 0};
  // 300 letters are more than a message may hold, so the text is cut, yet the line must still end
  // in a line break.
  std::u16string line = formatLogLine(t, 123, std::string(300, 'x'));
  EXPECT_EQ(line.size(), LogLineUnits);
  EXPECT_EQ(line.substr(line.size() - 2), u"\r\n");
  // A message alone is cut at 255 units, never inside a surrogate pair.
  std::string emoji;
  // Each of these is one surrogate pair, two units, so the 200 make 400. A limit of 255 has room
  // for 127 whole pairs, 254 units; an odd length would mean that a pair was split.
  for (int i = 0; i < 200; ++i) emoji += "\xF0\x9F\x8E\xB5";
  std::u16string cut = formatLogLine(t, 0, emoji);
  // The time takes 8 units and its separator 2, so a search from 10 finds the separator after the
  // number, and the message starts 2 units behind it.
  std::u16string text = cut.substr(cut.find(u" \t", 10) + 2);
  text.resize(text.size() - 2);
  EXPECT_EQ(text.size() % 2, 0u);
  EXPECT_LE(text.size(), LogMessageUnits);
}

// A start that fails at once must not take the log of the run before it.
TEST(Log, ThePreviousLogIsKeptAsTheOneBefore) {
  TempDir dir;
  FixedClock clock;
  // Each call stands for one run of the program, with its own Log on the same file.
  auto run = [&](const char* said) {
    Log log(clock, [] { return uint64_t{1}; });
    EXPECT_TRUE(log.open(dir / "kiv.log"));
    log.write(said);
    log.close();
  };
  auto logged = [](const char16_t* said) {
    return utf16le(u"09:05:03 \t1 \t" + std::u16string(said) + u"\r\n09:05:03 \t1 \tquit\r\n");
  };
  run("first");
  EXPECT_FALSE(std::filesystem::exists(dir / "kiv.log.1"));
  run("second");
  EXPECT_EQ(readFile(dir / "kiv.log.1"), logged(u"first"));
  // A link under the older name is replaced, never written through.
  writeFile(dir / "precious", "keep me");
  // symlink() fails when the name is already taken, so the older log has to go first.
  std::filesystem::remove(dir / "kiv.log.1");
  ASSERT_EQ(::symlink((dir / "precious").c_str(), (dir / "kiv.log.1").c_str()), 0);
  run("third");
  EXPECT_EQ(readFile(dir / "kiv.log.1"), logged(u"second"));
  EXPECT_EQ(readFile(dir / "kiv.log"), logged(u"third"));
  EXPECT_EQ(readFile(dir / "precious"), "keep me");
}

TEST(Log, ASecondWriterLeavesTheHeldLogUntouched) {
  TempDir dir;
  FixedClock clock;
  Log first(clock, [] { return uint64_t{1}; });
  ASSERT_TRUE(first.open(dir / "kiv.log"));
  first.write("kiv v0.50");
  Log second(clock);
  // The first log is still open, and its hold on the file is what makes this fail.
  EXPECT_FALSE(second.open(dir / "kiv.log"));
  EXPECT_EQ(second.openProblem(), "is in use");
  second.write("must not appear");
  first.close();
  EXPECT_EQ(readFile(dir / "kiv.log"), utf16le(u"09:05:03 \t1 \tkiv v0.50\r\n09:05:03 \t1 \tquit\r\n"));
  // The refused open must not have renamed the log that is in use either.
  EXPECT_FALSE(std::filesystem::exists(dir / "kiv.log.1"));
}

TEST(Log, OnlyAPlainFileOfOursIsReplaced) {
  // What another user who can write to the state folder might leave there.
  using Plant = std::function<int(const char* log, const char* victim)>;
  struct Case {
    const char* what;
    Plant plant;
    const char* problem;
  } cases[] = {
      {"a link to another file",
       [](const char* log, const char* victim) { return ::symlink(victim, log); }, "is a link"},
      {"a second name of another file",
       [](const char* log, const char* victim) { return ::link(victim, log); }, "has another name"},
      {"a pipe nobody reads", [](const char* log, const char*) { return ::mkfifo(log, 0666); },
       "is not a plain file"},
  };
  FixedClock clock;
  for (const Case& c : cases) {
    // A new folder for each case, so that the name kiv.log is free to plant.
    TempDir dir;
    writeFile(dir / "precious", "keep me");
    ASSERT_EQ(c.plant((dir / "kiv.log").c_str(), (dir / "precious").c_str()), 0) << c.what;
    Log log(clock);
    EXPECT_FALSE(log.open(dir / "kiv.log")) << c.what;
    EXPECT_EQ(log.openProblem(), c.problem);
    // Closing after a failed open must not write the "quit" line through the link into the other
    // file.
    log.close();
    EXPECT_EQ(readFile(dir / "precious"), "keep me") << c.what;
  }
}

TEST(Log, AFileOfAnotherUserIsLeftAlone) {
  if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
  TempDir dir;
  writeFile(dir / "kiv.log", "theirs");
  // Any owner other than root, who runs this test, would do.
  ASSERT_EQ(::chown((dir / "kiv.log").c_str(), 65534, 65534), 0);
  FixedClock clock;
  Log log(clock);
  EXPECT_FALSE(log.open(dir / "kiv.log"));
  EXPECT_EQ(log.openProblem(), "belongs to another user");
  EXPECT_EQ(readFile(dir / "kiv.log"), "theirs");
}
