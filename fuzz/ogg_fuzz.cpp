// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as an Ogg file (Vorbis, Opus or FLAC): measuring it and reading
// its comments, however its pages split them, must neither crash, nor read
// out of bounds, nor hang; the tags have the properties of container_fuzz.h.
#include <cstdlib>

#include "container_fuzz.h"
#include "media/ogg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kiv::fuzz::SongFile song;
  kiv::MediaFile& file = song.hold(data, size);
  kiv::OggCodec codec;
  kiv::ContainerStream stream;
  if (!kiv::parseOgg(file, codec, stream)) return 0;
  if (codec == kiv::OggCodec::None || stream.header.sampleRate <= 0) std::abort();
  song.checkTags([&](kiv::TrackInfo& info, const std::string& picture) {
    kiv::readOggTags(file, codec, stream, info, picture);
  });
  return 0;
}
