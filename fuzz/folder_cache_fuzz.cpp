// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a "kiv1.tag" or a "kiv2.tag": the readers must neither crash
// nor read out of bounds, and what they make of them writes back to a file
// that reads the same ever after (long texts are cut and unpaired
// surrogates become U+FFFD on the first round only).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/folder_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kiv::FolderNames names, once, twice;
  kiv::decodeFolderNameCache(bytes, names);
  kiv::decodeFolderNameCache(kiv::encodeFolderNameCache(names), once);
  kiv::decodeFolderNameCache(kiv::encodeFolderNameCache(once), twice);
  if (once != twice) std::abort();
  std::vector<kiv::TrackRow> rows, rowsOnce, rowsTwice;
  kiv::decodeTrackListCache(bytes, rows);
  kiv::decodeTrackListCache(kiv::encodeTrackListCache(rows), rowsOnce);
  kiv::decodeTrackListCache(kiv::encodeTrackListCache(rowsOnce), rowsTwice);
  if (rowsOnce != rowsTwice) std::abort();
  return 0;
}
