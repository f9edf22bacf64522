// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_entry.h"

#include <unistd.h>

#include <mutex>

#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "media/folder_cache.h"

namespace kiv {
namespace {

// Fills an album's names and cover, preferring the folder's name cache and picture file to opening
// a song. loadAlbumEntry runs the steps; readAlbumNames does the one tag read, which can also
// leave the song's picture in the extraction file. That file is reused from album to album, so it
// is deleted before a new picture may be put there, and later steps take its absence as having no
// picture. The mode decides whether a cover is made and whether the load may stop early.
std::string lastComponent(const std::string& folder) {
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

bool stopped(AlbumLoad mode, const AlbumLoadOptions& options) {
  return mode != AlbumLoad::Foreground && options.loadedElsewhere && options.loadedElsewhere();
}

}  // namespace

void readAlbumNames(MediaInfoReader* reader, const std::string& songPath, bool fastPictures,
                    const std::string& extractionFile, std::string& album, std::string& artist,
                    const MediaLog& log) {
  if (log) log((extractionFile.empty() ? "GetAFNPInfo: " : "GetAFInfo: ") + songPath);
  if (!extractionFile.empty()) ::unlink(extractionFile.c_str());
  TrackInfo info;
  if (reader != nullptr) {
    std::lock_guard hold(reader->objectLock());
    reader->open(songPath);
    reader->readTags(info, fastPictures, extractionFile);
    reader->close();
  }
  // Assigned without a reader too, so the caller's old values do not survive.
  album = info.album;
  artist = info.artist;
}

bool loadAlbumEntry(AlbumEntry& entry, AlbumLoad mode, const AlbumLoadOptions& options) {
  std::string picture;
  bool embedded = !findFolderPicture(entry.folder, picture, options.log);
  if (embedded) picture = options.extractionFile;
  if (mode == AlbumLoad::Foreground && options.log) options.log("AF Pic: " + picture);

  std::string cache = folderFile(entry.folder, "kiv1.tag");
  FolderNames names;
  bool cached = readFolderNameCache(cache, names);
  // Whatever an earlier load left in the file belongs to another album. With
  // the names cached it is not made again: such an album shows the
  // placeholder rather than pay for an extraction.
  if (embedded && !picture.empty()) ::unlink(picture.c_str());
  // Nothing in the entry has been changed yet when a load stops here.
  if (stopped(mode, options)) return false;
  if (!cached) {
    std::string song = options.firstSong ? options.firstSong(entry.folder) : std::string();
    if (!song.empty())
      readAlbumNames(options.reader, song, options.FastAlbumPic, embedded ? picture : std::string(),
                     names.album, names.artist, options.log);
    // Done before the cache is written, so the folder's name is stored as the album name as well.
    if (names.album.empty()) names.album = lastComponent(entry.folder);
    writeFolderNameCache(cache, names);
  }
  entry.albumName = names.album;
  entry.artist = names.artist;
  // A load stopping here has filled the names but left the cover and load state as they were.
  if (stopped(mode, options)) return false;
  if (mode == AlbumLoad::Prepare) {
    // Its later decodes read the folder's picture instead of the song.
    if (embedded && !cached && !picture.empty()) saveFolderPicture(picture, entry.folder);
    return true;
  }

  int side = options.coverSide;
  if (!picture.empty() && loadImage(entry.cover, nullptr, picture.c_str(), FitBox, side, side)) {
    // Saved only after it has decoded, unlike in a Prepare load, which decodes nothing.
    if (embedded) saveFolderPicture(picture, entry.folder);
  } else if (options.placeholderCover == nullptr ||
             !copySurface(entry.cover, *options.placeholderCover, 0, 0, 0, 0, 0)) {
    resetSurface(entry.cover, false);
  }
  // Set for a placeholder or empty cover too, so an album without a picture counts as loaded.
  entry.loadState = mode == AlbumLoad::Foreground ? 2 : 1;
  return true;
}

}  // namespace kiv
