// The picture stored in a song's ID3v2 tag, written out as a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kiv {

// Writes the image of an "APIC" frame body (or a version 2.2 "PIC" body when
// `legacyFrame`) to `path`. The file appears whole or not at all: it is
// written beside the target under a temporary name and renamed into place.
// With `fastPictures` off, a JPEG stored unsynchronised is repaired first.
// False when nothing was written (no image data, or the file could not be
// made; either is silent).
bool extractPicture(std::span<const uint8_t> body, bool legacyFrame, bool fastPictures,
                    const std::string& path);

}  // namespace kiv
