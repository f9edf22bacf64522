// SPDX-License-Identifier: GPL-3.0-or-later
// ID3 tags: version 2.2 to 2.4 at the start of a file, version 1 and 1.1 in
// its last 128 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/track_info.h"

namespace kiv {

class MediaFile;

// Length of the ID3v2 tag the bytes begin with, header included; 0 when
// they begin with no tag of a version this reader reads.
uint64_t id3v2TagLength(std::span<const uint8_t> head);

// Fills what the frames of the file's ID3v2 tag hold and extracts the
// picture when `picturePath` is set. Only the frames used are read; the
// others are stepped over. Frames declared ISO-8859-1 are read in
// `codePage`. False when there is no usable tag.
bool readId3v2(MediaFile& file, TrackInfo& info, bool fastPictures, const std::string& picturePath,
               uint32_t codePage);

// `last128` is the end of the file; its texts are in `codePage`.
bool readId3v1(std::span<const uint8_t> last128, TrackInfo& info, uint32_t codePage);

}  // namespace kiv
