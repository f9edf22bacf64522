// SPDX-License-Identifier: GPL-3.0-or-later
// The stamps of many folders at once, looked up by a few threads: with a
// warm index, a search is mostly these looks, and one after the other they
// leave the other cores idle.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "library/folder_reader.h"

namespace kiv {

// Parallel to the paths it was taken for; known[i] is 0 where paths[i] is
// no folder or could not be looked at.
struct FolderStamps {
  std::vector<FolderStamp> stamps;
  std::vector<uint8_t> known;
};

// Each thread takes a run of the absolute paths and looks each one up from
// its parent's handle, which neighbours in walk order mostly share; a few
// paths are looked up on the calling thread alone.
FolderStamps stampFolders(const std::vector<std::string_view>& paths);

}  // namespace kiv
