// SPDX-License-Identifier: GPL-3.0-or-later
// MPEG audio streams (layers I to III, MPEG-1, 2 and 2.5): frame headers,
// the probe that tells such a file from others, and the measurement of its
// length from a few fields instead of a scan of the audio.
#pragma once

#include <cstdint>
#include <span>

namespace kiv {

class MediaFile;

struct FrameHeader {
  int32_t version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 3 = MPEG-2.5
  int32_t layer = 0;
  int32_t channels = 0;
  int32_t sampleRate = 0;   // Hz
  int32_t bitrate = 0;      // kbit/s
  int32_t frameLength = 0;  // bytes, padding included
  int32_t samplesPerFrame = 0;

  bool operator==(const FrameHeader&) const = default;
};

// Decodes four bytes; false when they are no usable header.
bool parseFrameHeader(const uint8_t bytes[4], FrameHeader& header);

// The first up to 4096 bytes of a file: does it look like MPEG audio?
bool looksLikeMpegAudio(std::span<const uint8_t> head);

struct MpegStream {
  FrameHeader header;
  uint32_t totalSamples = 0;  // sample frames per channel
};

// Finds the first frame confirmed by the next one and measures the stream.
// The search starts at `audioStart` (the first byte after a tag in front)
// and looks before it only when nothing is found after it; it gives up
// after MaxSyncSearch bytes without a confirmed frame.
bool analyseMpeg(MediaFile& file, uint64_t audioStart, MpegStream& stream);

constexpr uint64_t MaxSyncSearch = 1 << 20;

}  // namespace kiv
