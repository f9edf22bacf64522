// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an MP4 file: walking its atoms (32- and 64-bit sizes, the
// movie atom anywhere) must neither crash nor read out of bounds, the movie
// atom found lies inside the file, and the tags have the properties of
// container_fuzz.h.
#include <cstdlib>

#include "container_fuzz.h"
#include "media/mp4.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kiv::fuzz::SongFile song;
  kiv::MediaFile& file = song.hold(data, size);
  kiv::ContainerStream stream;
  if (!kiv::parseMp4(file, stream)) return 0;
  if (stream.tagsStart > stream.tagsEnd || stream.tagsEnd > size || stream.header.sampleRate <= 0)
    std::abort();
  song.checkTags([&](kiv::TrackInfo& info, const std::string& picture) {
    kiv::readMp4Tags(file, stream, info, picture);
  });
  return 0;
}
