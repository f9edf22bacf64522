// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

// What the tags of one song say. Texts are UTF-8 of at most 254 UTF-16
// units; a field the tag does not hold keeps the value it had.
struct TrackInfo {
  std::string title;
  std::string artist;
  std::string album;
  int32_t year = 0;  // not from ID3v2
  int32_t trackNumber = 0;

  bool operator==(const TrackInfo&) const = default;
};

}  // namespace kiv
