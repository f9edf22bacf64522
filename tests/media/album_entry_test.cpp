// SPDX-License-Identifier: GPL-3.0-or-later
// Album-flow entries: names from "kiv1.tag" or the first song, the cover
// from the folder or the song, and the worker's early stop.
#include "media/album_entry.h"

#include <gtest/gtest.h>

#include "graphics/image_load.h"
#include "media/art_fixtures.h"
#include "media/folder_cache.h"

namespace kiv {
namespace {

using namespace test;

struct Flow {
  ArtFolders f;
  MediaInfoReader reader;
  Surface placeholder;
  AlbumLoadOptions options;
  AlbumEntry entry;
  Flow() {
    loadImageData(placeholder, jpegOf(8, 8).data(), jpegOf(8, 8).size(), FitNative, 0, 0);
    options.reader = &reader;
    options.extractionFile = f.cache + "/kivaf.bmp";
    options.coverSide = 152;
    options.placeholderCover = &placeholder;
    // Knows only a.mp3 and answers with an empty string when it is missing. The lambda keeps this,
    // so a Flow must stay where it was built.
    options.firstSong = [this](const std::string&) {
      std::string song = f.album + "/a.mp3";
      return exists(song) ? song : std::string();
    };
    entry.folder = f.album;
  }
  // Starts from a fresh entry, so names, cover and state can only come from this load. Files in
  // the album folder stay, which lets a second load meet what the first one saved.
  bool load(AlbumLoad mode = AlbumLoad::Foreground) {
    entry = AlbumEntry();
    entry.folder = f.album;
    return loadAlbumEntry(entry, mode, options);
  }
};

TEST(AlbumEntry, NamesFromTheFirstSongAreCachedAndItsPictureSaved) {
  Flow flow;
  flow.f.put("a.mp3", songBytes({"T", "X", "Abc", jpegOf(40, 40)}));
  ASSERT_TRUE(flow.load());
  EXPECT_EQ(flow.entry.albumName, "Abc");
  EXPECT_EQ(flow.entry.artist, "X");
  EXPECT_EQ(flow.entry.loadState, 2);
  EXPECT_EQ(flow.entry.cover.width, 152);
  // Each name is stored as a byte count followed by UTF-16 little-endian text with its ending
  // zero: "Abc" takes 3 * 2 + 2 = 8 bytes and "X" takes 2 + 2 = 4.
  EXPECT_EQ(readBytes(flow.f.album + "/kiv1.tag"),
            (Bytes{0x08, 0x41, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00, 0x04, 0x58, 0x00, 0x00, 0x00}));
  EXPECT_EQ(readBytes(flow.f.album + "/folder.jpg"), jpegOf(40, 40));

  // The cache wins over the tags from now on.
  flow.f.put("a.mp3", songBytes({"T", "Y", "Other", {}}));
  ASSERT_TRUE(flow.load(AlbumLoad::Worker));
  EXPECT_EQ(flow.entry.albumName, "Abc");
  EXPECT_EQ(flow.entry.loadState, 1);
}

TEST(AlbumEntry, CachedNamesAndNoPictureFileGiveThePlaceholder) {
  Flow flow;
  flow.f.put("a.mp3", songBytes({"T", "X", "Abc", jpegOf(40, 40)}));
  flow.f.put("kiv1.tag", bytesOf(encodeFolderNameCache({"Abc", "X"})));
  // With the names cached, the picture inside a.mp3 is not extracted, so a file left here could
  // only show a wrong cover. The load must delete it and use the placeholder, which is 8 wide.
  std::ofstream(flow.options.extractionFile) << "left by another album";
  ASSERT_TRUE(flow.load());
  EXPECT_EQ(flow.entry.cover.width, 8);
  EXPECT_FALSE(exists(flow.options.extractionFile));
  EXPECT_FALSE(exists(flow.f.album + "/folder.jpg"));
}

// A folder.jpg of a few kilobytes claiming 8000 x 8000 in progressive scans
// would take hundreds of megabytes to decode: it is refused like a damaged one.
TEST(AlbumEntry, ACoverTooCostlyToDecodeGivesThePlaceholder) {
  Flow flow;
  flow.f.put("a.mp3", songBytes({"T", "X", "Abc", {}}));
  flow.f.put("folder.jpg",
             claimJpegSize(encodeJpeg(gradientRgb(16, 16), 16, 16, 90, JCS_RGB, JpegScans::Progressive),
                           8000, 8000));
  ASSERT_TRUE(flow.load());
  EXPECT_EQ(flow.entry.albumName, "Abc");
  EXPECT_EQ(flow.entry.cover.width, 8);
}

TEST(AlbumEntry, UntaggedOrEmptyFoldersAreNamedAfterTheFolder) {
  Flow flow;
  // An earlier album's extracted picture must not become this one's cover.
  flow.f.put("folder-less.txt", {1});
  {
    std::ofstream out(flow.options.extractionFile, std::ios::binary);
    Bytes jpeg = jpegOf(40, 40);
    out.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  }
  ASSERT_TRUE(flow.load());
  EXPECT_EQ(flow.entry.albumName, "Band - Album");
  EXPECT_EQ(flow.entry.artist, "");
  EXPECT_EQ(flow.entry.cover.width, 8);
  EXPECT_FALSE(exists(flow.f.album + "/folder.jpg"));

  // Without this the second load could take its names from a cache file and never look at the
  // untagged song.
  std::filesystem::remove(flow.f.album + "/kiv1.tag");
  flow.f.put("a.mp3", songBytes({"", "", "", {}}));
  ASSERT_TRUE(flow.load());
  EXPECT_EQ(flow.entry.albumName, "Band - Album");
}

TEST(AlbumEntry, AWorkerStopsWhenTheEntryWasLoadedMeanwhile) {
  Flow flow;
  flow.f.put("a.mp3", songBytes({"T", "X", "Abc", {}}));
  for (int checksBeforeStop : {0, 1}) {
    int checks = 0;
    // The old value of checks is compared: with 0 the first question already stops the load, with
    // 1 the first lets it go on and the second stops it. Either way the entry must stay unloaded
    // and without a cover.
    flow.options.loadedElsewhere = [&] { return checks++ >= checksBeforeStop; };
    EXPECT_FALSE(flow.load(AlbumLoad::Worker));
    EXPECT_EQ(flow.entry.loadState, 0);
    EXPECT_FALSE(flow.entry.cover.hasPixels());
  }
  // The foreground never asks.
  EXPECT_TRUE(flow.load(AlbumLoad::Foreground));
}

}  // namespace
}  // namespace kiv
