// SPDX-License-Identifier: GPL-3.0-or-later
// The picture that stands for the playing song's album on the now-playing
// screen: the folder's picture file, or the picture inside the song, or the
// skin's default picture. A picture found inside a song is saved as the
// folder's "folder.jpg", so the next lookup finds a plain file.
#pragma once

#include <functional>
#include <string>

#include "graphics/surface.h"
#include "media/folder_picture.h"
#include "media/media_info_reader.h"
#include "media/track_info.h"

namespace kiv {

// What the lookups take from the settings and the skin.
struct ArtOptions {
  bool AlwaysLoadEmbedAlbumPic = false;  // the song's own picture beats the folder's
  bool FastAlbumPic = true;              // skip repairing unsynchronised JPEGs
  std::string extractionFile;            // receives the song's picture ("kiv.bmp")
  MediaLog log;                          // null when the diagnostic log is off
};

// Reads the tags of the song the reader is open on, extracting its picture
// when the folder has no picture file (or the song's own is wanted). An
// empty title becomes the file name without its extension. True when the
// tags gave a title, or else an album or an artist; false without a reader.
bool readSongInfo(MediaInfoReader* reader, const std::string& songPath, const ArtOptions& options,
                  TrackInfo& info);

// Main thread only; lives for the whole run.
struct NowPlayingArt {
  Surface albumPicture;       // fitted into albumPictureSide squared
  Surface albumPictureSmall;  // fitted into smallPictureSide squared
  Surface albumReflection;    // of albumPicture, or of the default picture
  bool hasAlbumPicture = false;
  int albumPictureX = 0, albumPictureY = 0, albumPictureBottom = 0;
};

struct NowPlayingLayout {
  int screenWidth = 0;
  int barHeight = 0;  // the now-playing info bar
  int uiScale = 1;
  int albumPictureSide = 0, smallPictureSide = 0;
  const Surface* defaultPicture = nullptr;  // the skin's, placed when there is no picture
};

// Receives each value "CurrentAlbum" is to be given, in order.
using PublishText = std::function<void(const std::string&)>;

// Loads and places the folder's picture (or the extracted one) and makes its
// reflection; true when a real picture was loaded at both sizes. Otherwise
// the default picture is placed and "CurrentAlbum" is emptied.
bool loadNowPlayingPicture(NowPlayingArt& art, const std::string& folder, const ArtOptions& options,
                           const NowPlayingLayout& layout, const PublishText& currentAlbum);

// loadNowPlayingPicture for the song's folder, kept in hasAlbumPicture.
void showSongPicture(NowPlayingArt& art, const std::string& songPath, const ArtOptions& options,
                     const NowPlayingLayout& layout, const PublishText& currentAlbum);

}  // namespace kiv
