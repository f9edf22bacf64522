// ID3 tags: version 2.2 to 2.4 at the start of a file, version 1 and 1.1 in
// its last 128 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/track_info.h"

namespace kiv {

// Length of the ID3v2 tag the bytes begin with, header included; 0 when
// they begin with no tag of a version this reader reads.
uint64_t id3v2TagLength(std::span<const uint8_t> head);

// `tag` is the file from its first byte, as far as the tag reaches. Fills
// what the frames hold and extracts the picture when `picturePath` is set.
// False when there is no complete, usable tag.
bool readId3v2(std::span<const uint8_t> tag, TrackInfo& info, bool fastPictures,
               const std::string& picturePath);

// `last128` is the end of the file.
bool readId3v1(std::span<const uint8_t> last128, TrackInfo& info);

}  // namespace kiv
