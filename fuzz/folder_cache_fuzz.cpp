// Any bytes as a "kiv1.tag" or a "kiv2.tag": the readers must neither crash
// nor read out of bounds, and what they accept must write back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/folder_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kiv::FolderNames names;
  // Accepted texts are at most 126 units, which write back unchanged unless
  // they held unpaired surrogates (those read as U+FFFD).
  if (kiv::decodeFolderNameCache(bytes, names)) {
    kiv::FolderNames again;
    if (!kiv::decodeFolderNameCache(kiv::encodeFolderNameCache(names), again) || again != names)
      std::abort();
  }
  std::vector<kiv::TrackRow> rows;
  if (kiv::decodeTrackListCache(bytes, rows)) {
    std::vector<kiv::TrackRow> again;
    if (!kiv::decodeTrackListCache(kiv::encodeTrackListCache(rows), again) || again != rows)
      std::abort();
  }
  return 0;
}
