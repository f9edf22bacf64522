// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/storage_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "library/path.h"
#include "library/path_list.h"

namespace kiv {
namespace {

// Picks the folder the library opens with: a stored absolute folder, else the first removable
// medium mounted for the user, else the music folder. An empty result passes the question on, so
// startFolderFor falls back to storageCardFolder, which falls back to userMusicFolder. Their paths
// come from the LibraryEnvironment they are given, which environmentFromProcess fills from
// variables and the password entry. A file that does not open yields no lines and so counts as no
// answer.
std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so an empty HOME gives the fallback.
  return value && *value ? std::string(value) : fallback;
}

// Mount tables escape blanks, tabs, newlines and backslashes as \ooo.
std::string unescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    auto octal = [&](size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
    // Without three octal digits after it a backslash is copied as it stands. "\040" gives 4 << 3
    // = 32, a blank.
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out.push_back(static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                      (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// The value of XDG_MUSIC_DIR="..." with $HOME expanded, or "".
std::string musicDirFromUserDirs(const LibraryEnvironment& env) {
  std::ifstream in(env.configHome + "/user-dirs.dirs");
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // The count is the length of the name with its "=". Lines commented out with # fail here too.
    if (start == std::string::npos || line.compare(start, 14, "XDG_MUSIC_DIR=") != 0) continue;
    std::string value = line.substr(start + 14);
    if (value.size() < 2 || value.front() != '"') continue;
    size_t close = value.find('"', 1);
    if (close == std::string::npos) continue;
    value = value.substr(1, close - 1);
    if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) {
      // The slash stays with the tail: "$HOME/Tunes" and home "/home/u" give "/home/u/Tunes".
      value = env.home + value.substr(5);
    } else if (value.empty() || value.front() != '/') {
      continue;  // only absolute or $HOME-relative paths are allowed there
    }
    found = value;  // the last assignment wins, as in the shell
  }
  return found.empty() ? std::string() : absoluteFolderPath(found, "/");
}

}  // namespace

LibraryEnvironment environmentFromProcess() {
  LibraryEnvironment env;
  const passwd* pw = getpwuid(geteuid());
  env.user = envOr("USER", pw ? pw->pw_name : "");
  env.home = envOr("HOME", pw ? pw->pw_dir : "/");
  // Needs env.home, so it has to follow the line above.
  env.configHome = envOr("XDG_CONFIG_HOME", env.home + "/.config");
  return env;
}

std::string userMusicFolder(const LibraryEnvironment& env) {
  std::string fromFile = musicDirFromUserDirs(env);
  if (!fromFile.empty()) return fromFile;
  return childPath(absoluteFolderPath(env.home, "/"), "Music");
}

std::string storageCardFolder(const LibraryEnvironment& env) {
  PathList media;
  if (!env.user.empty()) {
    std::string parents[] = {childPath(env.mediaRoot, env.user), childPath(env.runMediaRoot, env.user)};
    std::ifstream table(env.mountTable);
    std::string line;
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string source, target;
      if (!(fields >> source >> target)) continue;
      // Unescaped only after the split, as a blank in the path would otherwise end the field
      // early.
      std::string mountPoint = unescapeMountField(target);
      for (const std::string& parent : parents) {
        if (folderOfPath(mountPoint) == parent) media.push_back(mountPoint);
      }
    }
  }
  if (!media.empty()) {
    sortPathList(media);
    return std::string(media.front());
  }
  return userMusicFolder(env);
}

std::string startFolderFor(const std::string& lastFolder, const LibraryEnvironment& env) {
  if (!lastFolder.empty() && lastFolder.front() == '/') {
    // An empty result here is treated like no stored folder.
    std::string folder = absoluteFolderPath(lastFolder, "/");
    if (!folder.empty()) return folder;
  }
  return storageCardFolder(env);
}

}  // namespace kiv
