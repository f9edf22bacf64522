// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the song index's folders still bear the stamps it recorded,
// looked at by a few threads: with a warm index, a search is mostly these
// looks, and one after the other they leave the other cores idle.
#pragma once

#include <cstdint>
#include <vector>

#include "library/song_index.h"

namespace kiv {

// Parallel to the records: 1 where the folder at the record's path has the
// record's stamp now, 0 where it changed, is gone or could not be looked
// at. Each thread takes a run of the records and looks each one up from
// its parent's handle, which neighbours in walk order mostly share; a few
// records are looked at on the calling thread alone.
std::vector<uint8_t> unchangedFolders(const std::vector<FolderRecord>& records);

}  // namespace kiv
