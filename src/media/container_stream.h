// SPDX-License-Identifier: GPL-3.0-or-later
// What a container reader learns of a file when it is opened: the format
// of its audio, its exact length, and where its tags lie for readTags.
#pragma once

#include <cstdint>

#include "media/mpeg_audio.h"

namespace kiv {

struct ContainerStream {
  FrameHeader header;         // channels, sample rate and bitrate only
  uint64_t totalSamples = 0;  // at header.sampleRate
  uint64_t tagsStart = 0;
  uint64_t tagsEnd = 0;
  uint32_t serial = 0;  // the Ogg stream the tags belong to
};

// The audio's bytes over its length, in kbit/s; 0 without a length.
inline int32_t averageBitrate(uint64_t audioBytes, uint64_t samples, int32_t sampleRate) {
  if (samples == 0 || sampleRate <= 0) return 0;
  return static_cast<int32_t>(double(audioBytes) * 8 * sampleRate / double(samples) / 1000 + 0.5);
}

}  // namespace kiv
