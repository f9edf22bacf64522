// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed at any moment: the next start finds each file whole, with
// every value of one write, and nothing the killed writer left lasts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "graphics/image_fixtures.h"
#include "media/embedded_picture.h"
#include "media/folder_cache.h"
#include "library/song_index.h"
#include "media/folder_picture.h"
#include "platform/reg_file_store.h"
#include "support/temp_dir.h"

namespace kiv {
namespace {

// The kill lands at a different point each time, so each loop repeats it often enough to hit many
// stages of a write.
constexpr int Kills = 200;
// Values written together in one flush; a file mixing two flushes shows up as one of them
// differing from Value0.
constexpr int Values = 24;

// Counts every entry, temporary files included, so a result of 1 means that only the target file
// is there.
size_t entriesIn(const std::string& folder) {
  auto it = std::filesystem::directory_iterator(folder);
  return static_cast<size_t>(std::distance(it, std::filesystem::directory_iterator()));
}

// Runs step(round) in a child, telling the parent after each one, and kills
// it with SIGKILL after a random number of them (0: before it even reported).
void killDuringLoop(std::mt19937& random, const std::function<void(uint32_t)>& step) {
  // The child sends one byte per finished step, and the parent counts them to choose when to kill.
  // It then reaps the child with waitpid, so nothing is still writing when the caller looks at the
  // files.
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves this loop only through _exit or a signal. Returning would run the rest of the
  // test in a second process and let its copy of the TempDir clean up the shared folder.
  if (child == 0) {
    ::close(report[0]);
    for (uint32_t round = 1;; ++round) {
      step(round);
      // The child has closed its own read end, so if the parent goes away this write fails or
      // raises SIGPIPE, and the child does not loop for ever.
      if (::write(report[1], "x", 1) != 1) ::_exit(1);
    }
  }
  ::close(report[1]);
  // Drawn in the parent, since a draw in the child would advance only the child's copy of the
  // generator. With 3, the kill comes after the third report, when the child is in round 4 or
  // later; with 0 it may come before the first step is done.
  int waitFor = std::uniform_int_distribution<int>(0, 6)(random);
  char byte;
  for (int i = 0; i < waitFor && ::read(report[0], &byte, 1) == 1; ++i) {
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(report[0]);
}

TEST(KilledWriter, SettingsAlwaysParseWithEveryValueOfOneFlush) {
  test::TempDir dir;
  std::string path = dir / "kiv.reg";
  // The fixed seed repeats the same waits on every run; the exact instant of each kill still
  // varies.
  std::mt19937 random(17);
  for (int kill = 0; kill < Kills; ++kill) {
    killDuringLoop(random, [&](uint32_t round) {
      // All values of a round share one text, such as "3002" for kill 3, round 2, so values from
      // different flushes can be told apart. Each round opens the store anew on what the round
      // before left.
      RegFileStore store(path);
      for (int v = 0; v < Values; ++v)
        store.writeString("Software\\KIV", "Value" + std::to_string(v),
                          std::to_string(kill * 1000 + round));
      store.flush();
    });
    // Opening the store is itself the restart: it must parse the file and clear the killed
    // writer's leftovers, which the entry count below checks.
    RegFileStore restart(path);
    ASSERT_EQ(restart.damagedLines(), 0) << "after kill " << kill;
    StoredValue first;
    if (!restart.read("Software\\KIV", "Value0", first)) {
      ASSERT_EQ(kill, 0) << "a stored file went missing";
      // Nothing has been stored yet, so there are no values to compare and no single file to
      // count.
      continue;
    }
    for (int v = 1; v < Values; ++v) {
      StoredValue value;
      ASSERT_TRUE(restart.read("Software\\KIV", "Value" + std::to_string(v), value))
          << "after kill " << kill;
      EXPECT_EQ(value.text, first.text) << "values of two flushes mixed";
    }
    ASSERT_EQ(entriesIn(dir.path()), 1u) << "a killed writer's file outlived the restart";
  }
}

TEST(KilledWriter, ACacheFileIsWholeOrAbsentAndItsNextWriteClearsWhatWasLeft) {
  test::TempDir dir;
  std::string path = dir / "kiv2.tag";
  std::mt19937 random(29);
  // Each round writes a list whose every title names its length.
  auto rowsOf = [](uint32_t round) {
    // Between 1 and 300 rows, never none: round 299 gives 300 and round 300 gives 1. An empty list
    // read back is therefore a fault.
    size_t count = 1 + round % 300;
    return std::vector<TrackRow>(count, TrackRow{"rows " + std::to_string(count), round});
  };
  for (int kill = 0; kill < Kills; ++kill) {
    killDuringLoop(random, [&](uint32_t round) {
      // As in use: a cache file is written where none is.
      std::filesystem::remove(path);
      writeTrackListCache(path, rowsOf(round));
    });
    std::vector<TrackRow> rows;
    // Each round removes the file first, so finding it means a write got as far as putting it in
    // place. If it is absent, the write in the other branch must succeed and clear any leftover
    // before the count.
    if (readTrackListCache(path, rows)) {
      ASSERT_FALSE(rows.empty());
      // Round 2 writes three rows titled "rows 3"; if only two came back, the title would not
      // match the count.
      EXPECT_EQ(rows.front().title, "rows " + std::to_string(rows.size())) << "a cut file was read";
    } else {
      ASSERT_TRUE(writeTrackListCache(path, rowsOf(1)));
    }
    ASSERT_EQ(entriesIn(dir.path()), 1u) << "a killed writer's file outlived the next write";
  }
}

TEST(KilledWriter, TheSongIndexIsWholeOrAbsentAndNothingElseStays) {
  test::TempDir dir;
  std::string path = dir / "songs.index";
  std::mt19937 random(41);
  // Each round writes its own number of records, named 0, 1, 2 ...: a whole
  // index holds its last one.
  auto write = [&](uint32_t round) {
    std::vector<std::string> bytes;
    for (uint32_t i = 0; i < 1 + round % 200; ++i) {
      FolderRecordBuilder builder;
      builder.start("/music/" + std::to_string(i), FolderStamp{});
      // The record is built straight into a new string in bytes, which owns it until the index is
      // written.
      builder.finish(bytes.emplace_back(), false);
    }
    // The views are taken only once bytes has stopped growing. Growth moves the strings, and a
    // view of a short one, stored inside the string object, would be left dangling.
    std::vector<std::string_view> records(bytes.begin(), bytes.end());
    return writeSongIndex(path, records);
  };
  for (int kill = 0; kill < Kills; ++kill) {
    killDuringLoop(random, [&](uint32_t round) { write(round); });
    SongIndex index;
    // A failed load is allowed, as the kill may come before the first index is in place. With five
    // records loaded, the last must be "/music/4".
    if (index.load(path)) {
      EXPECT_NE(index.find("/music/" + std::to_string(index.size() - 1)), nullptr);
    }
    // Two records, written over whatever the child left; unlike the cache file, the old index is
    // not removed first.
    ASSERT_TRUE(write(1));
    ASSERT_EQ(entriesIn(dir.path()), 1u) << "a killed writer's file outlived the next write";
  }
}

// Gives a process id that has just ended. The waitpid matters: until it is reaped, the child is a
// zombie and its id still counts as in use.
pid_t deadPid() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(KilledWriter, WhatADeadWriterLeftGoesAtTheNextWrite) {
  test::TempDir dir;
  const std::vector<uint8_t> jpeg = test::encodeJpeg(test::gradientRgb(8, 8), 8, 8);
  test::writeFile(dir / "source.jpg", std::string(jpeg.begin(), jpeg.end()));
  // Only the JPEG start and end markers around plain text, which is enough for extractPicture
  // here. The folder.jpg case gets a really encoded picture instead.
  std::string body = std::string("\0image/jpeg\0\3\0", 14) + "\xFF\xD8picture\xFF\xD9";
  auto picture = std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  struct Case {
    const char* name;
    // Takes the target path. The folder.jpg case ignores it, because saveFolderPicture is given a
    // folder and picks the file name itself.
    std::function<bool(const std::string&)> write;
  };
  const Case cases[] = {
      {"kiv1.tag",
       [](const std::string& p) {
         return writeFolderNameCache(p, {"Album", "Artist"});
       }},
      {"kiv2.tag",
       [](const std::string& p) {
         return writeTrackListCache(p, {{"Title", 3}});
       }},
      {"picture.jpg", [&](const std::string& p) { return extractPicture(picture, false, true, p); }},
      {"folder.jpg",
       [&](const std::string&) { return saveFolderPicture(dir / "source.jpg", dir.path()); }},
  };
  for (const Case& c : cases) {
    // Builds a name such as "kiv1.tag.tmp-4711-1": target, process id, number. It has to match the
    // form the writers give their temporary files, or they would not recognise it as theirs to
    // remove.
    std::string left = dir / (std::string(c.name) + ".tmp-" + std::to_string(deadPid()) + "-1");
    test::writeFile(left, "half");
    EXPECT_TRUE(c.write(dir / c.name)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(left)) << c.name;
  }
}

}  // namespace
}  // namespace kiv
