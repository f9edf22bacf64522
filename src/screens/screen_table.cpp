// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/screen_table.h"

namespace kiv {

// Picks the screen table for a view; a value outside the four named cases falls through to the
// song list's.
const ScreenEntry& screenFor(ViewMode view) {
  switch (view) {
    case ViewMode::FolderView: return FolderViewEntry;
    case ViewMode::SongListView: return SongListEntry;
    case ViewMode::PlayerView: return PlayerEntry;
    case ViewMode::AlbumFlowView: return AlbumFlowEntry;
  }
  return SongListEntry;
}

}  // namespace kiv
