// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing picture: which one is shown, where, what "CurrentAlbum"
// is told, and the folder.jpg a song's picture becomes.
#include "media/album_art.h"

#include <gtest/gtest.h>

#include <mutex>

#include "graphics/image_load.h"
#include "media/art_fixtures.h"

namespace kiv {
namespace {

using namespace test;

struct NowPlaying {
  ArtFolders f;
  MediaInfoReader reader;
  ArtOptions options;
  Surface defaultPicture;
  NowPlayingLayout layout;
  NowPlayingArt art;
  std::vector<std::string> published;

  NowPlaying() {
    options.extractionFile = f.cache + "/kiv.bmp";
    loadImageData(defaultPicture, jpegOf(30, 20).data(), jpegOf(30, 20).size(), FitNative, 0, 0);
    // A 240 x 320 screen at scale 1.
    layout = {240, 43, 1, 210, 33, &defaultPicture};
  }

  bool songInfo(const std::string& song, TrackInfo& info) {
    std::lock_guard hold(reader.objectLock());
    reader.open(song);
    bool result = readSongInfo(&reader, song, options, info);
    reader.close();
    return result;
  }
  // What playing the song shows: its tags read, then its folder's picture.
  bool play(const std::string& song) {
    TrackInfo info;
    songInfo(song, info);
    published.clear();
    showSongPicture(art, song, options, layout, [&](const std::string& v) { published.push_back(v); });
    return art.hasAlbumPicture;
  }
};

TEST(AlbumArt, APictureInsideASongBecomesTheFoldersFolderJpg) {
  NowPlaying n;
  std::string song = n.f.put("a.mp3", songBytes({"A", "", "", jpegOf(40, 40)}));
  ASSERT_TRUE(n.play(song));
  EXPECT_EQ(readBytes(n.f.album + "/folder.jpg"), jpegOf(40, 40));
  // Saved by the tag read, so the picture load already finds it.
  EXPECT_EQ(n.published, (std::vector<std::string>{n.f.album + "/folder.jpg"}));

  // The next time the plain file is found and the song is not extracted.
  std::filesystem::remove(n.options.extractionFile);
  ASSERT_TRUE(n.play(song));
  EXPECT_FALSE(exists(n.options.extractionFile));
  EXPECT_EQ(n.published, (std::vector<std::string>{n.f.album + "/folder.jpg"}));
}

TEST(AlbumArt, APictureInsideASongThatDoesNotDecodeNeverBecomesFolderJpg) {
  NowPlaying n;
  std::string song =
      n.f.put("a.mp3", songBytes({"A", "", "", bytesOf("\xFF\xD8\xFF broken picture!!")}));
  EXPECT_FALSE(n.play(song));
  EXPECT_FALSE(exists(n.f.album + "/folder.jpg"));
  // Its tag mended, the song shows its picture, and the folder keeps it.
  n.f.put("a.mp3", songBytes({"A", "", "", jpegOf(40, 40)}));
  ASSERT_TRUE(n.play(song));
  EXPECT_EQ(readBytes(n.f.album + "/folder.jpg"), jpegOf(40, 40));
}

TEST(AlbumArt, AReadOnlyFolderShowsTheExtractedPictureEachTime) {
  NowPlaying n;
  std::string song = n.f.put("a.mp3", songBytes({"A", "", "", jpegOf(40, 40)}));
  EXPECT_TRUE(withReadOnlyFolder(n.f.album, [&] {
    bool shown = n.play(song) && n.play(song);
    return shown && n.published == std::vector<std::string>{"", n.options.extractionFile} &&
           !exists(n.f.album + "/folder.jpg");
  }));
  EXPECT_FALSE(exists(n.f.album + "/folder.jpg"));
}

TEST(AlbumArt, TheSongsOwnPictureWhenAlwaysWanted) {
  NowPlaying n;
  n.f.put("folder.jpg", jpegOf(10, 10));
  std::string with = n.f.put("a.mp3", songBytes({"A", "", "", jpegOf(40, 20)}));
  std::string without = n.f.put("b.mp3", songBytes({"B", "", "", {}}));
  n.options.AlwaysLoadEmbedAlbumPic = true;
  ASSERT_TRUE(n.play(with));
  EXPECT_EQ(n.art.albumPicture.width, 210);  // 40 x 20 fitted, not the square folder.jpg
  EXPECT_EQ(n.art.albumPicture.height, 105);
  EXPECT_EQ(readBytes(n.f.album + "/folder.jpg"), jpegOf(10, 10));

  EXPECT_FALSE(n.play(without));
  EXPECT_EQ(n.published, (std::vector<std::string>{""}));
}

TEST(AlbumArt, PlacementAndTheDefaultPicture) {
  NowPlaying n;
  n.f.put("cover.jpg", jpegOf(16, 16));
  std::string song = n.f.put("a.mp3", songBytes({"A", "", "", {}}));
  ASSERT_TRUE(n.play(song));
  const NowPlayingArt& a = n.art;
  EXPECT_EQ(a.albumPicture.width, 210);
  EXPECT_EQ(a.albumPictureSmall.width, 33);
  EXPECT_EQ(a.albumReflection.height, 70);
  EXPECT_EQ(a.albumPictureX, 15);
  EXPECT_EQ(a.albumPictureY, 59);
  EXPECT_EQ(a.albumPictureBottom, 269);

  // A picture the loader cannot read gives the default one, placed the same way.
  n.f.put("cover.jpg", bytesOf("not a picture"));
  EXPECT_FALSE(n.play(song));
  EXPECT_EQ(a.albumPictureX, (240 - 30) / 2);
  EXPECT_EQ(a.albumPictureBottom, 59 + 20);
  EXPECT_EQ(a.albumReflection.width, 30);
  EXPECT_EQ(n.published, (std::vector<std::string>{""}));

  // Without a default picture the last album's reflection does not stay.
  n.layout.defaultPicture = nullptr;
  EXPECT_FALSE(n.play(song));
  EXPECT_FALSE(a.albumReflection.hasPixels());
}

TEST(AlbumArt, SongInfoWithoutTags) {
  NowPlaying n;
  const struct {
    SongTags tags;
    bool result;
    const char* title;
  } cases[] = {
      {{"", "", "", {}}, false, "01 Song"},
      {{"", "Band", "", {}}, true, "01 Song"},
      {{"", "", "Album", {}}, true, "01 Song"},
      {{"Tagged", "", "", {}}, true, "Tagged"},
  };
  for (const auto& c : cases) {
    std::string song = n.f.put("01 Song.mp3", songBytes(c.tags));
    TrackInfo info;
    EXPECT_EQ(n.songInfo(song, info), c.result) << c.title;
    EXPECT_EQ(info.title, c.title);
  }
  TrackInfo info;
  EXPECT_FALSE(readSongInfo(nullptr, n.f.album + "/01 Song.mp3", n.options, info));
}

}  // namespace
}  // namespace kiv
