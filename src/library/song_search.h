// SPDX-License-Identifier: GPL-3.0-or-later
// The song search: every music folder below a root, and their songs.
#pragma once

#include <string>

#include "library/library.h"

namespace kiv {

// Appends the full path of each music file directly in folder to target and
// returns how many; subfolders are not entered. The caller clears and sorts.
int listMusicFiles(const std::string& folder, PathList& target);

// Fills FolderList with the sorted music folders below root (root included)
// and appends their songs to RootSongList, each folder's sorted. Sets
// MusicFolderCount and returns the number of songs appended.
int collectSongs(Library& lib, const std::string& root);

// Searches RootFolder afresh and sets RootSongCount and the song list's
// title. The screens set the list's limits and position after it.
void buildRootSongList(Library& lib);

void fillSongListItems(Library& lib);

// What start-up and choosing a root both do after the root is set.
void refreshSongList(Library& lib);

}  // namespace kiv
