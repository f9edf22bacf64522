// SPDX-License-Identifier: GPL-3.0-or-later
// Vorbis comments, the tags of FLAC, Ogg Vorbis and Opus: a vendor string
// and a list of "NAME=value" fields in UTF-8.
#pragma once

#include "media/byte_source.h"
#include "media/picture_block.h"
#include "media/track_info.h"

namespace kiv {

// Fills TITLE, ARTIST, ALBUM, the year of DATE and TRACKNUMBER (the first
// of each) from the list the source is at. Pictures (METADATA_BLOCK_PICTURE,
// and the older COVERART of bare image bytes) are offered to `pictures`, or
// stepped over unread without it. False when not even the field count
// could be read; fields read before a damaged one are kept.
bool readVorbisComments(ByteSource& in, TrackInfo& info, PictureChoice* pictures);

}  // namespace kiv
