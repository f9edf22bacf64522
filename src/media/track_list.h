// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered list of an album folder's songs with their lengths, as the
// track-list panels show it: from the folder's "kiv2.tag" when that holds a
// whole list, else measured song by song and then cached.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "media/folder_cache.h"
#include "media/folder_picture.h"
#include "media/media_info_reader.h"

namespace kiv {

// A list kept as the bytes of its cache with where each row starts: a long
// album costs its cached text and four bytes a row, and a row is decoded
// when it is drawn.
struct StoredTrackList {
  std::string bytes;
  std::vector<uint32_t> starts;
  bool fromCache = false;
  size_t size() const { return starts.size(); }
  TrackRow row(size_t i) const { return trackListCacheEntry(bytes, starts[i]); }
};

// songAt(i) is the folder's i-th song in list order, as an absolute path,
// asked only when the list is measured, so a cached album's paths are not
// copied. The reader (null when there is none) is taken under its object
// lock one song at a time. Without a reader the rows have empty titles and
// no times, and are not cached.
StoredTrackList loadStoredTrackList(const std::string& folder, size_t songCount,
                                    const std::function<std::string(size_t)>& songAt,
                                    MediaInfoReader* reader, bool fastPictures,
                                    const MediaLog& log = nullptr);

}  // namespace kiv
