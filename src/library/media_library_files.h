// SPDX-License-Identifier: GPL-3.0-or-later
// The media player keeps its library database in .mlb files, on the device
// and on the card. They are set aside as .bak while KIV runs and put back at
// exit. A move never replaces a file: a library made during the run is kept.
#pragma once

#include <functional>
#include <string>

#include "library/storage_folders.h"

namespace kiv {

struct MediaLibraryPaths {
  std::string deviceLibrary, deviceBackup, cardLibrary, cardBackup;
};

MediaLibraryPaths mediaLibraryPaths(const LibraryEnvironment& env);

using LogLine = std::function<void(const std::string&)>;

// Each existence test is logged as "<path> <1|0>" when log is set.
void hideMediaLibrary(const LibraryEnvironment& env, const LogLine& log);
void restoreMediaLibrary(const LibraryEnvironment& env, const LogLine& log);

// A regular file (not a folder) that can be opened for reading.
bool fileExists(const std::string& path);

// Renames from to to unless to exists; false changes nothing. Tries an
// atomic no-replace rename, then a hard link and unlink where the file
// system refuses that, then a checked rename where it has no hard links.
bool moveNoReplace(const std::string& from, const std::string& to);
// The two fallbacks on their own, for file systems that need them.
bool moveByLink(const std::string& from, const std::string& to);
bool moveByCheckedRename(const std::string& from, const std::string& to);

}  // namespace kiv
