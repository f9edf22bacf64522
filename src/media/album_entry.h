// SPDX-License-Identifier: GPL-3.0-or-later
// One album of the album flow: its folder, names and cover. Loading an entry
// reads the names from the folder's "kiv1.tag" (writing it when missing) and
// fits the folder's picture, or the picture inside its first song, into the
// cover size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "graphics/surface.h"
#include "media/folder_picture.h"
#include "media/media_info_reader.h"

namespace kiv {

struct AlbumEntry {
  std::string folder;
  std::string albumName;  // the folder's own name when the tags have none
  std::string artist;
  int32_t x = 0, y = 0;   // where the flow draws `display`
  uint8_t loadState = 0;  // 0 not loaded, 1 cover ready (worker), 2 ready
  Surface cover;          // fitted into coverSide squared, or the placeholder's copy
  Surface display;        // the cover as the flow draws it
  uint8_t warpSteps = 0;  // of the last warp; 0 face-on
};

// Prepare: the worker makes the album's cache files (its names and, from a
// song's picture, the folder's picture) and keeps no cover.
enum class AlbumLoad { Foreground, Worker, Prepare };

struct AlbumLoadOptions {
  MediaInfoReader* reader = nullptr;  // null when there is none
  bool FastAlbumPic = true;
  std::string extractionFile;  // this mode's own: "kivaf.bmp" or "kivafbg.bmp"
  int coverSide = 0;
  const Surface* placeholderCover = nullptr;
  // The path of the folder's first music file, "" when it has none; asked
  // only when the names are not cached.
  std::function<std::string(const std::string& folder)> firstSong;
  // Worker loads ask this before each costly step and stop when it says the
  // main thread has loaded the entry meanwhile.
  std::function<bool()> loadedElsewhere;
  MediaLog log;
};

// Album and artist of the song's tags; the song's picture goes to
// extractionFile when that is not empty. The reader is held for the whole
// open...close.
void readAlbumNames(MediaInfoReader* reader, const std::string& songPath, bool fastPictures,
                    const std::string& extractionFile, std::string& album, std::string& artist,
                    const MediaLog& log = nullptr);

// Fills names and cover and sets the load state (2 in the foreground, 1 for
// the worker); a Prepare load fills the names only. False when a worker load
// stopped because the entry was loaded elsewhere.
bool loadAlbumEntry(AlbumEntry& entry, AlbumLoad mode, const AlbumLoadOptions& options);

}  // namespace kiv
