// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_art.h"

#include <unistd.h>

#include <algorithm>

#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "media/file_name_title.h"

namespace kiv {
namespace {

// Centres the picture below the info bar and mirrors it.
void place(NowPlayingArt& art, const Surface& picture, const NowPlayingLayout& layout) {
  art.albumPictureX = (layout.screenWidth - picture.width) / 2;
  art.albumPictureY = std::max(0, layout.barHeight + 16 * layout.uiScale);
  art.albumPictureBottom = art.albumPictureY + picture.height;
  // No picture to mirror must not leave the last album's reflection.
  if (!makeReflection(art.albumReflection, picture, 0)) resetSurface(art.albumReflection, false);
}

}  // namespace

bool readSongInfo(MediaInfoReader* reader, const std::string& songPath, const ArtOptions& options,
                  TrackInfo& info) {
  if (options.log) options.log("GetMInfo: " + songPath);
  if (reader == nullptr) return false;
  std::string folder = songFolder(songPath), picture;
  // The folder's file is found again when the picture is loaded; only
  // without one (or when the song's own is wanted) is the song's extracted.
  bool embedded = options.AlwaysLoadEmbedAlbumPic || !findFolderPicture(folder, picture, options.log);
  const std::string& extraction = embedded ? options.extractionFile : std::string();
  // Deleted first: a missing file afterwards means the song holds no picture.
  if (!extraction.empty()) ::unlink(extraction.c_str());
  reader->readTags(info, options.FastAlbumPic, extraction);
  if (!extraction.empty()) saveFolderPicture(extraction, folder);
  if (!info.title.empty()) return true;
  info.title = fileNameTitle(songPath);
  return !info.album.empty() || !info.artist.empty();
}

bool loadNowPlayingPicture(NowPlayingArt& art, const std::string& folder, const ArtOptions& options,
                           const NowPlayingLayout& layout, const PublishText& currentAlbum) {
  std::string picture;
  bool embedded = options.AlwaysLoadEmbedAlbumPic || !findFolderPicture(folder, picture, options.log);
  if (embedded) picture = options.extractionFile;
  if (options.log) options.log("Album Pic: " + picture);
  int side = layout.albumPictureSide, small = layout.smallPictureSide;
  if (!picture.empty() && loadImage(art.albumPicture, nullptr, picture.c_str(), FitBox, side, side)) {
    place(art, art.albumPicture, layout);
    bool loaded = loadImage(art.albumPictureSmall, nullptr, picture.c_str(), FitBox, small, small);
    // The extraction file keeps its name from song to song: emptying the
    // value first tells readers that the picture behind it changed.
    if (embedded) currentAlbum("");
    currentAlbum(picture);
    return loaded;
  }
  static const Surface none;
  const Surface& fallback = layout.defaultPicture != nullptr ? *layout.defaultPicture : none;
  place(art, fallback, layout);
  currentAlbum("");
  return false;
}

void showSongPicture(NowPlayingArt& art, const std::string& songPath, const ArtOptions& options,
                     const NowPlayingLayout& layout, const PublishText& currentAlbum) {
  art.hasAlbumPicture = loadNowPlayingPicture(art, songFolder(songPath), options, layout, currentAlbum);
}

}  // namespace kiv
