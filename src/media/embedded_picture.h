// SPDX-License-Identifier: GPL-3.0-or-later
// The picture stored in a song's tags, written out as a file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kiv {

// Why no picture is written to `path`, or nullptr when one may be: only a
// regular file or a name not taken yet is replaced, never a symbolic link,
// a directory or a device.
const char* pictureTargetRefusal(const std::string& path);

// Writes image bytes as they stand to `path`, whole or not at all (the
// target rules of pictureTargetRefusal). False when nothing was written.
bool writePicture(std::span<const uint8_t> image, const std::string& path);

// Writes the image of an "APIC" frame body (or a version 2.2 "PIC" body when
// `legacyFrame`) to `path`. The file appears whole or not at all: it is
// written beside the target under a temporary name and renamed into place.
// With `fastPictures` off, a JPEG stored unsynchronised is repaired first.
// False when nothing was written (no image data, a refused target, or the
// file could not be made; each is silent).
bool extractPicture(std::span<const uint8_t> body, bool legacyFrame, bool fastPictures,
                    const std::string& path);

}  // namespace kiv
