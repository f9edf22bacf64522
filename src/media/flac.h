// SPDX-License-Identifier: GPL-3.0-or-later
// FLAC files: the stream information block and the metadata blocks that
// hold tags and pictures, also found after an ID3v2 tag some writers put
// in front. The blocks are stepped over by their lengths; the audio is
// never read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "media/byte_source.h"
#include "media/container_stream.h"
#include "media/picture_block.h"
#include "media/track_info.h"

namespace kiv {

class MediaFile;

constexpr size_t StreamInfoSize = 34;

// Where the "fLaC" marker lies: at the start or right after an ID3v2 tag;
// false when it is in neither place.
bool findFlacMarker(MediaFile& file, uint64_t& offset);

// Measures the stream whose marker is at `marker`; tagsStart is its first
// metadata block.
bool parseFlac(MediaFile& file, uint64_t marker, ContainerStream& stream);

// Sample rate, channels and total samples of a STREAMINFO body; false for
// one that cannot describe audio.
bool parseStreamInfo(std::span<const uint8_t, StreamInfoSize> body, FrameHeader& header,
                     uint64_t& totalSamples);

enum : uint8_t { BlockStreamInfo = 0, BlockVorbisComment = 4, BlockPicture = 6 };

// Uses one metadata block body of `length` bytes (its 4-byte header read):
// the comments fill `info`, pictures go to `pictures` when it is set.
// True when it held comments that could be read.
bool useFlacBlock(uint8_t type, uint32_t length, ByteSource& body, TrackInfo& info,
                  PictureChoice* pictures);

// Reads the blocks from tagsStart; true when a comment block was found.
bool readFlacTags(MediaFile& file, const ContainerStream& stream, TrackInfo& info,
                  const std::string& picturePath);

}  // namespace kiv
