// SPDX-License-Identifier: GPL-3.0-or-later
// The "kiv1.tag" and "kiv2.tag" formats byte for byte, and what a reader
// makes of files that are not whole.
#include "media/folder_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "media/media_fixtures.h"

namespace kiv {
namespace {

using namespace test;
using namespace std::string_literals;

// The cache functions work on std::string, while the expected files are easier to write as bytes;
// zero bytes survive because the range is copied whole.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each text is a length byte and UTF-16 in little-endian order. The length counts bytes and
// includes the terminator: (3 + 1) * 2 = 8 for "Abc" and 4 for "X".
const Bytes AbcX = {0x08, 0x41, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00, 0x04, 0x58, 0x00, 0x00, 0x00};
// A count, then for each song its number, its title as above and its seconds in four bytes,
// big-endian: 0xD7 is 215 and 0x3D is 61. Each entry takes 14 bytes here, so the second starts at
// 15; the damage tests below rely on these offsets.
const Bytes OneTwo = Bytes{0x02} +
                     Bytes{0x01, 0x08, 0x4F, 0x00, 0x6E, 0x00, 0x65, 0x00, 0x00, 0x00, 0, 0, 0, 0xD7} +
                     Bytes{0x02, 0x08, 0x54, 0x00, 0x77, 0x00, 0x6F, 0x00, 0x00, 0x00, 0, 0, 0, 0x3D};
const std::vector<TrackRow> OneTwoRows = {{"One", 215}, {"Two", 61}};

TEST(FolderCache, TheFormatsByteForByte) {
  EXPECT_EQ(encodeFolderNameCache({"Abc", "X"}), text(AbcX));
  EXPECT_EQ(encodeTrackListCache(OneTwoRows), text(OneTwo));

  FolderNames names;
  decodeFolderNameCache(text(AbcX), names);
  EXPECT_EQ(names, (FolderNames{"Abc", "X"}));
  std::vector<TrackRow> rows;
  decodeTrackListCache(text(OneTwo), rows);
  EXPECT_EQ(rows, OneTwoRows);

  // Beyond the Basic Multilingual Plane and with big-endian seconds above 255.
  std::vector<TrackRow> wide = {{"Für 🎵", 70000}};
  // 70000 is 0x00011170, so three of the four bytes matter. The note takes a surrogate pair. The
  // rows from the previous decode must be replaced, not added to.
  decodeTrackListCache(encodeTrackListCache(wide), rows);
  EXPECT_EQ(rows, wide);
}

TEST(FolderCache, ListsAbove255SongsWrapTheCountButKeepEveryEntry) {
  std::vector<TrackRow> many(300);
  for (size_t i = 0; i < many.size(); ++i) many[i] = {"T" + std::to_string(i), uint32_t(i)};
  std::string bytes = encodeTrackListCache(many);
  // One byte holds the count modulo 256: 300 - 256 = 44. The reader therefore cannot trust it and
  // goes on until the bytes run out.
  EXPECT_EQ(uint8_t(bytes[0]), 44);
  std::vector<TrackRow> rows;
  decodeTrackListCache(bytes, rows);
  EXPECT_EQ(rows, many);

  // Here the count wraps to exactly 0, which must not be read as an empty list.
  decodeTrackListCache(encodeTrackListCache(std::vector<TrackRow>(256)), rows);
  EXPECT_EQ(rows.size(), 256u);
}

TEST(FolderCache, LongTextsAreCutToFitTheLengthByte) {
  std::string title(200, 'a');
  std::string bytes = encodeTrackListCache({{title, 1}});
  // Index 2 is the title's length, after the count and the song number. 126 * 2 + 2 = 254 is the
  // largest even number that fits in a byte.
  EXPECT_EQ(uint8_t(bytes[2]), 254);  // 126 units and the terminator
  std::vector<TrackRow> rows;
  decodeTrackListCache(bytes, rows);
  EXPECT_EQ(rows[0].title, std::string(126, 'a'));

  // A pair that would straddle the cut goes whole.
  FolderNames names;
  // 125 letters leave room for one more unit, but the note needs two. Keeping its first half would
  // leave a lone surrogate.
  decodeFolderNameCache(encodeFolderNameCache({std::string(125, 'b') + "🎵", "x"}), names);
  EXPECT_EQ(names.album, std::string(125, 'b'));
}

TEST(FolderCache, ACutOrDamagedFileGivesWhatItHoldsInWholeEntries) {
  auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(n)); };
  // Takes its bytes by value, so the shared constants stay intact from case to case.
  auto with = [](Bytes b, size_t at, uint8_t value) { return b[at] = value, b; };
  const struct {
    const char* what;
    Bytes bytes;
    FolderNames want;
  } names[] = {
      {"empty", {}, {}},
      {"cut inside the album", cut(AbcX, 5), {}},
      {"cut before the artist", cut(AbcX, 9), {"Abc", ""}},
      {"cut inside the artist", cut(AbcX, 12), {"Abc", ""}},
      {"odd length: the last byte dropped", with(AbcX, 0, 7), {"Abc", ""}},
      {"zero length", Bytes{0x00, 0x02, 0x58, 0x00}, {"", "X"}},
      {"no terminator: the length ends it", with(with(AbcX, 7, 'd'), 8, 0), {"Abcd", "X"}},
      {"a terminator inside ends it early", with(AbcX, 3, 0), {"A", "X"}},
      {"bytes left over", AbcX + Bytes{0}, {"Abc", "X"}},
  };
  for (const auto& c : names) {
    // Starts with old values so that a decoder which leaves a field untouched shows up. In the
    // odd-length case, 7 bytes still give "Abc", and the next field then starts on the zero at 8,
    // which reads as an empty artist.
    FolderNames got{"old", "old"};
    decodeFolderNameCache(text(c.bytes), got);
    EXPECT_EQ(got, c.want) << c.what;
  }
  const std::vector<TrackRow> one = {OneTwoRows[0]};
  const struct {
    const char* what;
    Bytes bytes;
    std::vector<TrackRow> want;
  } lists[] = {
      {"empty", {}, {}},
      {"count only, entries missing", Bytes{2}, {}},
      {"cut inside the second title", cut(OneTwo, 20), one},
      {"cut inside the last duration", cut(OneTwo, OneTwo.size() - 2), one},
      {"count says three", with(OneTwo, 0, 3), OneTwoRows},
      {"numbers out of order", with(OneTwo, 15, 3), OneTwoRows},
      {"title length past the end", with(OneTwo, 16, 0xFE), one},
      {"a count of 0 with entries", with(OneTwo, 0, 0), OneTwoRows},
  };
  // An entry counts only when its title and all four duration bytes are there. Index 15 is the
  // second song's number and 16 its title length; a wrong number changes nothing, but a length of
  // 0xFE reaches past the end and drops that entry.
  for (const auto& c : lists) {
    std::vector<TrackRow> rows = {{"old", 1}};
    decodeTrackListCache(text(c.bytes), rows);
    EXPECT_EQ(rows, c.want) << c.what;
  }
}

TEST(FolderCache, FilesAreWrittenWholeAndNeverThroughALink) {
  TempFolder folder;
  std::string cache = folder.file("kiv2.tag");
  ASSERT_TRUE(writeTrackListCache(cache, OneTwoRows));
  EXPECT_EQ(readBytes(cache), OneTwo);
  std::vector<TrackRow> rows;
  EXPECT_TRUE(readTrackListCache(cache, rows));
  EXPECT_EQ(rows, OneTwoRows);
  ASSERT_TRUE(writeFolderNameCache(folder.file("kiv1.tag"), {"Abc", "X"}));
  EXPECT_EQ(readBytes(folder.file("kiv1.tag")), AbcX);
  // Only the two files: no temporary is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

  // A cache name that is a link to some other file: that file keeps its bytes.
  std::string victim = folder.write("notes.txt", bytesOf("mine"));
  std::filesystem::remove(cache);
  std::filesystem::create_symlink(victim, cache);
  EXPECT_FALSE(writeTrackListCache(cache, OneTwoRows));
  EXPECT_EQ(readBytes(victim), bytesOf("mine"));

  FolderNames unused;
  EXPECT_FALSE(readFolderNameCache(folder.file("missing/kiv1.tag"), unused));
  EXPECT_FALSE(writeFolderNameCache(folder.file("missing/kiv1.tag"), {"a", "b"}));
}

}  // namespace
}  // namespace kiv
