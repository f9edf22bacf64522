// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/track_list.h"

#include <mutex>
#include <utility>

namespace kiv {
namespace {

// Builds a track list from the folder's cache or, when that cannot be read, by opening each song
// in turn. Measured rows are encoded into the same bytes a cache holds, so both ways end in one
// form and the row starts are found alike. The object lock spans open to close, so others who take
// it cannot switch the reader to another song halfway.
TrackRow measure(MediaInfoReader& reader, const std::string& song, bool fastPictures) {
  std::lock_guard hold(reader.objectLock());
  TrackRow row;
  reader.open(song);
  displayTitle(&reader, song, fastPictures, row.title);
  // Whole seconds, the rest dropped: 61999 ms is 61.
  row.seconds = static_cast<uint32_t>(reader.durationMs() / 1000);
  reader.close();
  return row;
}

// Every song measured, in list order.
std::vector<TrackRow> measureAll(size_t songCount, const std::function<std::string(size_t)>& songAt,
                                 MediaInfoReader* reader, bool fastPictures) {
  std::vector<TrackRow> rows;
  rows.reserve(songCount);
  for (size_t i = 0; i < songCount; ++i)
    rows.push_back(reader != nullptr ? measure(*reader, songAt(i), fastPictures) : TrackRow{});
  return rows;
}

std::string cacheOf(const std::string& folder, bool cached, const MediaLog& log) {
  std::string cache = folderFile(folder, "kiv2.tag");
  if (log) log(cache + (cached ? " 1" : " 0"));
  return cache;
}

}  // namespace

StoredTrackList loadStoredTrackList(const std::string& folder, size_t songCount,
                                    const std::function<std::string(size_t)>& songAt,
                                    MediaInfoReader* reader, bool fastPictures, const MediaLog& log) {
  StoredTrackList list;
  list.fromCache = readTrackListCacheBytes(folderFile(folder, "kiv2.tag"), list.bytes);
  const std::string cache = cacheOf(folder, list.fromCache, log);
  if (!list.fromCache) {
    std::vector<TrackRow> rows = measureAll(songCount, songAt, reader, fastPictures);
    // Rows made without a reader are blank, and a later load could take them for a measured list.
    if (reader != nullptr) writeTrackListCache(cache, rows);
    list.bytes = encodeTrackListCache(rows);
  }
  list.starts = trackListCacheEntries(list.bytes);
  return list;
}

}  // namespace kiv
