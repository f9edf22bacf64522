// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a FLAC file (native or after an ID3v2 tag): measuring it and
// reading its comments and pictures must neither crash nor read out of
// bounds, the blocks found lie inside the file, and the tags have the
// properties of container_fuzz.h.
#include <cstdlib>

#include "container_fuzz.h"
#include "media/flac.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kiv::fuzz::SongFile song;
  kiv::MediaFile& file = song.hold(data, size);
  uint64_t marker;
  kiv::ContainerStream stream;
  if (!kiv::findFlacMarker(file, marker) || !kiv::parseFlac(file, marker, stream)) return 0;
  if (stream.tagsStart > stream.tagsEnd || stream.tagsEnd > size || stream.header.channels > 8)
    std::abort();
  song.checkTags([&](kiv::TrackInfo& info, const std::string& picture) {
    kiv::readFlacTags(file, stream, info, picture);
  });
  return 0;
}
