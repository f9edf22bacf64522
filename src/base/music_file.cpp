// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/music_file.h"

#include <algorithm>

namespace kiv {

// Answers from the MusicFormats table whether a name ends like a music file and which MIME types
// the formats have, each listed once.
bool isMusicFile(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const MusicFormat& format : MusicFormats) {
    std::string_view ending = format.ending;
    // For a shorter name the subtraction below would wrap and substr would throw.
    if (name.size() < ending.size()) continue;
    std::string_view end = name.substr(name.size() - ending.size());
    // Only the name is lowered, so the table's endings must be in lower case.
    if (std::equal(end.begin(), end.end(), ending.begin(),
                   [&](char a, char b) { return lower(a) == b; }))
      return true;
  }
  return false;
}

std::vector<std::string_view> musicMimeTypes() {
  std::vector<std::string_view> types;
  for (const MusicFormat& format : MusicFormats)
    for (std::string_view type : format.mimeTypes)
      if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end())
        types.push_back(type);
  return types;
}

}  // namespace kiv
