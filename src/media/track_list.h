// SPDX-License-Identifier: GPL-3.0-or-later
// The numbered list of an album folder's songs with their lengths, as the
// track-list panels show it: from the folder's "kiv2.tag" when that holds a
// whole list, else measured song by song and then cached.
#pragma once

#include <string>
#include <vector>

#include "media/folder_cache.h"
#include "media/folder_picture.h"
#include "media/media_info_reader.h"

namespace kiv {

struct TrackList {
  std::vector<TrackRow> rows;
  bool fromCache = false;
};

// songs are the folder's songs in list order, as absolute paths. The reader
// (null when there is none) is taken under its object lock one song at a
// time. Without a reader the rows have empty titles and no times, and are
// not cached.
TrackList loadTrackList(const std::string& folder, const std::vector<std::string>& songs,
                        MediaInfoReader* reader, bool fastPictures, const MediaLog& log = nullptr);

}  // namespace kiv
