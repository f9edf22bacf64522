// SPDX-License-Identifier: GPL-3.0-or-later
// A full disk: what was stored stays whole, nothing half-written is left
// behind, and the log ends at a whole line.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "context/log.h"
#include "graphics/image_fixtures.h"
#include "library/song_index.h"
#include "media/embedded_picture.h"
#include "media/folder_cache.h"
#include "media/folder_picture.h"
#include "platform/reg_file_store.h"
#include "support/full_disk.h"

namespace kiv {
namespace {

using test::FullDisk;
using test::readFile;
using test::writeFile;

// Every name in folder but the filler.
std::set<std::string> namesIn(const std::string& folder) {
  // A std::set sorts the names, so comparisons do not depend on the order in which the directory
  // lists them.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != ".filler") names.insert(entry.path().filename().string());
  return names;
}

TEST(FullDisk, ASettingsFlushKeepsThePreviousFileAndTheChangesForLater) {
  FullDisk disk;
  KIV_NEED_FULL_DISK(disk);
  std::string path = disk / "kiv.reg";
  RegFileStore store(path);
  ASSERT_TRUE(store.writeNumber("Software\\KIV", "MusicVolume", 80, 4));
  ASSERT_TRUE(store.flush());
  // The exact bytes of the first flush, against which the failed one is compared.
  std::string before = readFile(path);

  disk.fill();
  // This succeeds on a full disk because the change is only held in memory until flush. At 9000
  // characters it needs more than two 4096-byte blocks, so slack in a block already allocated
  // cannot absorb it.
  ASSERT_TRUE(store.writeString("Software\\KIV", "RootFolder", std::string(9000, 'm')));
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(readFile(path), before);
  // The flush must also remove any partly written file it made beside kiv.reg.
  EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"kiv.reg"});

  disk.makeRoom();
  // RootFolder is not written again: the failed flush must have kept the change pending for this
  // one.
  ASSERT_TRUE(store.flush());
  // A second store on the same path reads what reached the file, not what the first store still
  // holds in memory.
  RegFileStore again(path);
  StoredValue root, volume;
  EXPECT_TRUE(again.read("Software\\KIV", "RootFolder", root));
  EXPECT_EQ(root.text.size(), 9000u);
  EXPECT_TRUE(again.read("Software\\KIV", "MusicVolume", volume));
}

TEST(FullDisk, CacheFilesPicturesAndFolderJpgAreWholeOrAbsent) {
  FullDisk disk;
  KIV_NEED_FULL_DISK(disk);
  // The source JPEG lives outside the small disk, so it stays readable there and never shows up in
  // namesIn.
  test::TempDir elsewhere;
  const std::vector<uint8_t> encoded = test::encodeJpeg(test::gradientRgb(64, 64), 64, 64);
  const std::string jpeg(encoded.begin(), encoded.end());
  writeFile(elsewhere / "extracted.jpg", jpeg);
  // The length 14 is given because the literal holds NULs: one, ten characters of MIME type, a
  // NUL, a 3 and a NUL. Without it the string would end at the first NUL and be empty.
  std::string body = std::string("\0image/jpeg\0\3\0", 14) + jpeg;
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  std::vector<TrackRow> rows(40, TrackRow{"A title of some length", 180});
  FolderRecordBuilder folder;
  folder.start("/music/Album", FolderStamp{});
  for (int i = 0; i < 200; ++i)
    folder.add(FolderRecordBuilder::List::Songs, "Song " + std::to_string(i) + ".mp3");
  std::string record;
  folder.finish(record, false);

  // All inputs are ready by now, so each failure below comes from writing the target.
  disk.fill();
  EXPECT_FALSE(writeFolderNameCache(disk / "kiv1.tag", {"Album", "Artist"}));
  EXPECT_FALSE(writeTrackListCache(disk / "kiv2.tag", rows));
  EXPECT_FALSE(extractPicture(bytes, false, true, disk / "picture.jpg"));
  EXPECT_FALSE(saveFolderPicture(elsewhere / "extracted.jpg", disk.path()));
  EXPECT_FALSE(writeSongIndex(disk / "songs.index", {record}));
  EXPECT_TRUE(namesIn(disk.path()).empty());

  disk.makeRoom();
  EXPECT_TRUE(writeTrackListCache(disk / "kiv2.tag", rows));
  EXPECT_TRUE(saveFolderPicture(elsewhere / "extracted.jpg", disk.path()));
  EXPECT_EQ(readFile(disk / "folder.jpg"), jpeg);
  EXPECT_TRUE(writeSongIndex(disk / "songs.index", {record}));
  SongIndex index;
  EXPECT_TRUE(index.load(disk / "songs.index"));
}

// Time stands still and waits return at once, so the log's content does not depend on when or how
// fast the test runs.
struct StillClock : Clock {
  uint32_t tickCount() override { return 0; }
  LocalTime localTime() override { return {2026, 1, 1, 9, 0, 0, 0}; }
  void sleep(uint32_t) override {}
  uint32_t waitFor(ThreadSignal&, uint32_t, uint32_t) override { return 0; }
};

TEST(FullDisk, TheLogStopsQuietlyAtItsLastWholeLine) {
  FullDisk disk;
  KIV_NEED_FULL_DISK(disk);
  StillClock clock;
  Log log(clock, [] { return uint64_t{1}; });
  ASSERT_TRUE(log.open(disk / "kiv.log"));
  log.write("start");
  // The log's own page still has room: lines go on until one no longer fits.
  disk.fill();
  // The 200 lines hold about 4900 characters, nearly 10 KB at two bytes each, so they overrun the
  // slack of a 4096-byte page. The varying dots give the lines different lengths.
  for (int i = 0; i < 200; ++i) log.write("line " + std::to_string(i) + std::string(i % 37, '.'));
  std::string full = readFile(disk / "kiv.log");
  disk.makeRoom();
  // Once a line has failed, the log must stay stopped: this one may not follow a gap.
  log.write("after the room came back");
  log.close();

  std::string text = readFile(disk / "kiv.log");
  EXPECT_EQ(text, full);
  // With fewer than four bytes, size() - 4 would wrap round and substr would throw.
  ASSERT_GE(text.size(), 4u);
  // CR and LF as two-byte little-endian units; the explicit length keeps the NULs.
  EXPECT_EQ(text.substr(text.size() - 4), std::string("\r\0\n\0", 4));
}

}  // namespace
}  // namespace kiv
