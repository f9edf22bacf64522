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

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

const Bytes AbcX = {0x08, 0x41, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00, 0x04, 0x58, 0x00, 0x00, 0x00};
const Bytes OneTwo = Bytes{0x02} +
                     Bytes{0x01, 0x08, 0x4F, 0x00, 0x6E, 0x00, 0x65, 0x00, 0x00, 0x00, 0, 0, 0, 0xD7} +
                     Bytes{0x02, 0x08, 0x54, 0x00, 0x77, 0x00, 0x6F, 0x00, 0x00, 0x00, 0, 0, 0, 0x3D};
const std::vector<TrackRow> OneTwoRows = {{"One", 215}, {"Two", 61}};

TEST(FolderCache, TheFormatsByteForByte) {
  EXPECT_EQ(encodeFolderNameCache({"Abc", "X"}), text(AbcX));
  EXPECT_EQ(encodeTrackListCache(OneTwoRows), text(OneTwo));

  FolderNames names;
  ASSERT_TRUE(decodeFolderNameCache(text(AbcX), names));
  EXPECT_EQ(names, (FolderNames{"Abc", "X"}));
  std::vector<TrackRow> rows;
  ASSERT_TRUE(decodeTrackListCache(text(OneTwo), rows));
  EXPECT_EQ(rows, OneTwoRows);

  // Beyond the Basic Multilingual Plane and with big-endian seconds above 255.
  std::vector<TrackRow> wide = {{"Für 🎵", 70000}};
  ASSERT_TRUE(decodeTrackListCache(encodeTrackListCache(wide), rows));
  EXPECT_EQ(rows, wide);
}

TEST(FolderCache, ListsAbove255SongsWrapTheCountButKeepEveryEntry) {
  std::vector<TrackRow> many(300);
  for (size_t i = 0; i < many.size(); ++i) many[i] = {"T" + std::to_string(i), uint32_t(i)};
  std::string bytes = encodeTrackListCache(many);
  EXPECT_EQ(uint8_t(bytes[0]), 44);
  std::vector<TrackRow> rows;
  ASSERT_TRUE(decodeTrackListCache(bytes, rows));
  EXPECT_EQ(rows, many);

  ASSERT_TRUE(decodeTrackListCache(encodeTrackListCache(std::vector<TrackRow>(256)), rows));
  EXPECT_EQ(rows.size(), 256u);
}

TEST(FolderCache, LongTextsAreCutToFitTheLengthByte) {
  std::string title(200, 'a');
  std::string bytes = encodeTrackListCache({{title, 1}});
  EXPECT_EQ(uint8_t(bytes[2]), 254);  // 126 units and the terminator
  std::vector<TrackRow> rows;
  ASSERT_TRUE(decodeTrackListCache(bytes, rows));
  EXPECT_EQ(rows[0].title, std::string(126, 'a'));

  // A pair that would straddle the cut goes whole.
  FolderNames names;
  ASSERT_TRUE(decodeFolderNameCache(encodeFolderNameCache({std::string(125, 'b') + "🎵", "x"}), names));
  EXPECT_EQ(names.album, std::string(125, 'b'));
}

TEST(FolderCache, FilesThatAreNotWholeReadAsNoCache) {
  auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(n)); };
  auto with = [](Bytes b, size_t at, uint8_t value) { return b[at] = value, b; };
  const struct {
    const char* what;
    Bytes bytes;
  } names[] = {
      {"empty", {}},
      {"cut inside the album", cut(AbcX, 5)},
      {"cut before the artist", cut(AbcX, 9)},
      {"cut inside the artist", cut(AbcX, 12)},
      {"odd length", with(AbcX, 0, 7)},
      {"zero length", Bytes{0x00, 0x02, 0x00, 0x00}},
      {"no terminator", with(with(AbcX, 7, 'd'), 8, 0)},
      {"a terminator inside", with(AbcX, 3, 0)},
      {"bytes left over", AbcX + Bytes{0}},
      {"another program's file", bytesOf("\x89PNG\r\n\x1a\n"s) + Bytes(40, 0)},
  };
  for (const auto& c : names) {
    FolderNames kept{"kept", "kept"};
    EXPECT_FALSE(decodeFolderNameCache(text(c.bytes), kept)) << c.what;
    EXPECT_EQ(kept.album, "kept") << c.what;
  }
  const struct {
    const char* what;
    Bytes bytes;
  } lists[] = {
      {"empty", {}},
      {"count only, entries missing", Bytes{2}},
      {"cut inside the second title", cut(OneTwo, 20)},
      {"cut inside the last duration", cut(OneTwo, OneTwo.size() - 2)},
      {"count says three", with(OneTwo, 0, 3)},
      {"numbers out of order", with(OneTwo, 15, 3)},
      {"odd title length", with(OneTwo, 2, 7)},
      {"title length past the end", with(OneTwo, 16, 0xFE)},
      {"bytes left over", OneTwo + Bytes{0}},
      {"another program's file", bytesOf("ID3\x03") + Bytes(60, 0x20)},
  };
  for (const auto& c : lists) {
    std::vector<TrackRow> rows = {{"kept", 1}};
    EXPECT_FALSE(decodeTrackListCache(text(c.bytes), rows)) << c.what;
    EXPECT_EQ(rows.size(), 1u) << c.what;
  }
  // An album without songs is a whole list of none.
  std::vector<TrackRow> rows = {{"old", 1}};
  EXPECT_TRUE(decodeTrackListCache(std::string(1, '\0'), rows));
  EXPECT_TRUE(rows.empty());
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

  // A damaged cache that is a link to some other file: that file keeps its bytes.
  std::string victim = folder.write("notes.txt", bytesOf("mine"));
  std::filesystem::remove(cache);
  std::filesystem::create_symlink(victim, cache);
  EXPECT_FALSE(readTrackListCache(cache, rows));
  EXPECT_FALSE(writeTrackListCache(cache, OneTwoRows));
  EXPECT_EQ(readBytes(victim), bytesOf("mine"));

  FolderNames unused;
  EXPECT_FALSE(readFolderNameCache(folder.file("missing/kiv1.tag"), unused));
  EXPECT_FALSE(writeFolderNameCache(folder.file("missing/kiv1.tag"), {"a", "b"}));
}

}  // namespace
}  // namespace kiv
