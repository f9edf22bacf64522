// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing texts of a song: its tags, with the file name standing in
// for a missing title.
#pragma once

#include <string>

#include "media/media_info_reader.h"
#include "media/track_info.h"

namespace kiv {

// The reader is open on songPath. True when the tags gave a title, or the
// file name did and an album or artist is known; false without a reader.
// The title is never left empty while the path has a file name.
bool readSongInfo(MediaInfoReader* reader, const std::string& songPath, TrackInfo& info);

}  // namespace kiv
