// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/song_info.h"

#include "media/file_name_title.h"

namespace kiv {

// Clears whatever an earlier song left in the fields, then reads the tags, using the file name
// only where they give no title.
bool readSongInfo(MediaInfoReader* reader, const std::string& songPath, TrackInfo& info) {
  info = TrackInfo{};
  if (reader == nullptr) return false;
  reader->readTags(info, true, {});
  if (!info.title.empty()) return true;
  info.title = fileNameTitle(songPath);
  return !info.album.empty() || !info.artist.empty();
}

}  // namespace kiv
