// SPDX-License-Identifier: GPL-3.0-or-later
// MP4 files (.m4a, AAC or ALAC): the atom tree, walked by the atoms' sizes
// (32 or 64 bits) and read only where the length, the audio format or the
// tags lie. The movie atom is found wherever it is, before or after the
// audio, by stepping over the atoms in front of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/container_stream.h"
#include "media/track_info.h"

namespace kiv {

class MediaFile;

// Does the file begin with the file-type atom?
bool looksLikeMp4(std::span<const uint8_t> head);

// Measures the first sound track; tagsStart and tagsEnd are the movie
// atom's body.
bool parseMp4(MediaFile& file, ContainerStream& stream);

// Reads the iTunes-style item list (title, artist, album, year, track, and
// the cover, JPEG or PNG); true when there is one.
bool readMp4Tags(MediaFile& file, const ContainerStream& stream, TrackInfo& info,
                 const std::string& picturePath);

}  // namespace kiv
