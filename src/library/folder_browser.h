// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser: the subfolders of BrowseFolder, moves down and up,
// and the choice of a root. Drawing the rows is the screens' part.
#pragma once

#include <string>

#include "library/library.h"

namespace kiv {

// BrowseFolder is the start folder (the stored last root, or
// startFolderFor's choice). The root becomes that folder again and the
// browser opens on its parent. The song search runs later in start-up
// (refreshSongList).
void initFolders(Library& lib);

bool hasSubfolders(Library& lib, const std::string& path);

// Rebuilds FolderList and FolderListRows for BrowseFolder.
void loadFolderList(Library& lib);

// The full path a browse row stands for: BrowseFolder for row 0.
std::string folderRowPath(const Library& lib, int row);

// Moves into the subfolder of row k (1 <= k < FolderListRows); returns
// whether it has subfolders. Out-of-range rows change nothing.
bool enterFolder(Library& lib, int k);

// Moves to the parent folder; the root stays the root.
void leaveFolder(Library& lib);

// Makes BrowseFolder the root and lists its songs. The screens switch to
// the song list.
void chooseRoot(Library& lib);

// Back from the song list to where the browser was at the last folder tap.
// The screens switch the view and reset the scroll position.
void backToFolders(Library& lib);

// A tap on browse row `row`: row 0 chooses the browsed folder; another row
// enters its folder and chooses it as the root unless the tap was on the
// row's subfolder marker and the folder has subfolders. Returns true when a
// root was chosen (show the song list).
bool tapFolderRow(Library& lib, int row, bool onMarker);

}  // namespace kiv
