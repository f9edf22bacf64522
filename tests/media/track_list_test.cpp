// SPDX-License-Identifier: GPL-3.0-or-later
// The track list of an album folder: measured once, then read from
// "kiv2.tag" as it was stored.
#include "media/track_list.h"

#include <gtest/gtest.h>

#include "media/art_fixtures.h"

namespace kiv {
namespace {

using namespace test;

// A CBR song of `seconds` and a fraction, its tag in front of the audio, holding the title `title`.
std::string songOf(const TempFolder& folder, const std::string& name, const std::string& title,
                   int seconds) {
  Bytes head = songBytes({title, "", "", {}});
  uint64_t frames = uint64_t(seconds) * 44100 / 1152 + 2;
  return writeSparse(folder.file(name), frames * Cbr128Length, {{0, head}});
}

const Bytes OneTwo = Bytes{0x02} +
                     Bytes{0x01, 0x08, 0x4F, 0x00, 0x6E, 0x00, 0x65, 0x00, 0x00, 0x00, 0, 0, 0, 0xD7} +
                     Bytes{0x02, 0x08, 0x54, 0x00, 0x77, 0x00, 0x6F, 0x00, 0x00, 0x00, 0, 0, 0, 0x3D};

TEST(TrackList, MeasuredOnceThenReadFromTheCacheAsStored) {
  TempFolder folder;
  std::vector<std::string> songs = {songOf(folder, "1.mp3", "One", 215),
                                    songOf(folder, "2.mp3", "Two", 61)};
  MediaInfoReader reader;
  LoadedTracks first = loadTracks(folder.path(), songs, &reader);
  EXPECT_FALSE(first.fromCache);
  EXPECT_EQ(first.rows, (std::vector<TrackRow>{{"One", 215}, {"Two", 61}}));
  EXPECT_EQ(readBytes(folder.file("kiv2.tag")), OneTwo);

  // The folder changed since: the list stays what was stored.
  std::vector<std::string> lines;
  LoadedTracks second = loadTracks(folder.path(), {songOf(folder, "3.mp3", "Three", 5)}, &reader,
                                   [&](const std::string& l) { lines.push_back(l); });
  EXPECT_TRUE(second.fromCache);
  EXPECT_EQ(second.rows, first.rows);
  EXPECT_EQ(lines, (std::vector<std::string>{folder.file("kiv2.tag") + " 1"}));
}

TEST(TrackList, ACutCacheShowsItsWholeEntriesAsStored) {
  TempFolder folder;
  std::vector<std::string> songs = {songOf(folder, "1.mp3", "One", 215),
                                    songOf(folder, "2.mp3", "Two", 61)};
  Bytes cut(OneTwo.begin(), OneTwo.end() - 3);
  folder.write("kiv2.tag", cut);
  MediaInfoReader reader;
  LoadedTracks list = loadTracks(folder.path(), songs, &reader);
  EXPECT_TRUE(list.fromCache);
  EXPECT_EQ(list.rows, (std::vector<TrackRow>{{"One", 215}}));
  EXPECT_EQ(readBytes(folder.file("kiv2.tag")), cut);
}

TEST(TrackList, SongsThatCannotBeMeasured) {
  TempFolder folder;
  std::string wma = folder.write("Talk.wma", bytesOf("not audio"));
  MediaInfoReader reader;
  EXPECT_EQ(loadTracks(folder.path(), {wma}, &reader).rows, (std::vector<TrackRow>{{"Talk", 0}}));

  // Without a reader nothing is measured and nothing is stored for good.
  TempFolder other;
  EXPECT_EQ(loadTracks(other.path(), {other.file("a.mp3")}, nullptr).rows,
            (std::vector<TrackRow>{{"", 0}}));
  EXPECT_FALSE(exists(other.file("kiv2.tag")));
}

TEST(TrackList, AReadOnlyFolderIsMeasuredEachTime) {
  ArtFolders f;
  std::string song = f.put("1.mp3", songBytes({"One", "", "", {}}));
  EXPECT_TRUE(withReadOnlyFolder(f.album, [&] {
    MediaInfoReader reader;
    LoadedTracks a = loadTracks(f.album, {song}, &reader);
    LoadedTracks b = loadTracks(f.album, {song}, &reader);
    return !a.fromCache && !b.fromCache && b.rows == a.rows && a.rows.size() == 1 &&
           a.rows[0].title == "One";
  }));
  EXPECT_FALSE(exists(f.album + "/kiv2.tag"));
}

}  // namespace
}  // namespace kiv
