// SPDX-License-Identifier: GPL-3.0-or-later
// RIFF/WAVE files: which sample formats the program accepts and how many
// sample frames the file holds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "media/mpeg_audio.h"

namespace kiv {

class MediaFile;

struct WaveStream {
  FrameHeader header;  // channels, sample rate and bitrate only
  uint32_t totalSamples = 0;
  std::vector<uint8_t> sourceFormat;       // the file's "fmt " chunk
  std::array<uint8_t, 18> targetFormat{};  // the 16-bit PCM format it maps to
  uint64_t dataStart = 0;
  uint32_t dataLength = 0;  // cut to what the file holds
};

// PCM, IEEE float, Microsoft and IMA ADPCM, A-law, mu-law, and extensible
// PCM or float are accepted; anything else is not a WAV the program knows.
bool parseWave(MediaFile& file, WaveStream& stream);

}  // namespace kiv
