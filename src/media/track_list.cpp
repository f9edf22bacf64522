// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/track_list.h"

#include <mutex>

namespace kiv {
namespace {

TrackRow measure(MediaInfoReader& reader, const std::string& song, bool fastPictures) {
  std::lock_guard hold(reader.objectLock());
  TrackRow row;
  reader.open(song);
  displayTitle(&reader, song, fastPictures, row.title);
  row.seconds = static_cast<uint32_t>(reader.durationMs() / 1000);
  reader.close();
  return row;
}

}  // namespace

TrackList loadTrackList(const std::string& folder, const std::vector<std::string>& songs,
                        MediaInfoReader* reader, bool fastPictures, const MediaLog& log) {
  TrackList list;
  std::string cache = folderFile(folder, "kiv2.tag");
  bool cached = readTrackListCache(cache, list.rows);
  if (log) log(cache + (cached ? " 1" : " 0"));
  if (cached) {
    list.fromCache = true;
    return list;
  }
  list.rows.reserve(songs.size());
  for (const std::string& song : songs)
    list.rows.push_back(reader != nullptr ? measure(*reader, song, fastPictures) : TrackRow{});
  // A list made without a reader would stand in for the real one for good.
  if (reader != nullptr) writeTrackListCache(cache, list.rows);
  return list;
}

}  // namespace kiv
