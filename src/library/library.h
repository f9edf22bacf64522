// SPDX-License-Identifier: GPL-3.0-or-later
// The music library's state: what the folder browser shows and what the
// song search found. The app owns one; every operation takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "library/path_list.h"

namespace kiv {

struct LibraryHooks {
  // Debug log lines; unset means the log is off.
  std::function<void(const std::string&)> log;
  // Millisecond clock and the report of a long search (music folders or,
  // while browsing, subfolders found so far, and songs). Both must be set
  // for reports to happen.
  std::function<uint32_t()> tickCount;
  std::function<void(int folders, int songs)> progress;
  // True once the program is asked to end; a search then stops where it is
  // and keeps what it found. Another thread may set what it reads.
  std::function<bool()> stopRequested;
  // Nanoseconds since 1970 for the song index's rule of which folder times
  // it may trust; unset means the system's clock.
  std::function<int64_t()> wallClockNs;
};

struct Library {
  // Browsing: row 0 is BrowseFolder itself, then "/name" for each visible
  // subfolder, sorted. After a song search: the music folders, sorted.
  PathList FolderList;
  // All songs under RootFolder, album by album in FolderList order.
  PathList RootSongList;
  // The copy the song list screen draws from.
  PathList SongListItems;

  std::string BrowseFolder;       // the folder whose subfolders are shown
  std::string RootFolder;         // the folder whose songs are listed
  std::string SavedBrowseFolder;  // BrowseFolder at the last folder tap

  int FolderListRows = 0;    // 1 + visible subfolders of BrowseFolder
  int MusicFolderCount = 0;  // music folders found by the last search
  int RootSongCount = 0;     // == RootSongList.size()

  std::string songListTitle;  // "RootFolder (RootSongCount)", or "No music in RootFolder"

  // Where the song search keeps its index of the last root; empty: every
  // search reads every folder.
  std::string songIndexFile;

  LibraryHooks hooks;
};

}  // namespace kiv
