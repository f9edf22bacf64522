// SPDX-License-Identifier: GPL-3.0-or-later
// The folders KIV starts from when no last root is stored.
#pragma once

#include <string>

namespace kiv {

// Where the library looks for removable media, the user's folders and the
// media player's files. environmentFromProcess fills it from the process;
// tests point it at temporary folders.
struct LibraryEnvironment {
  std::string user;                  // $USER, else the password entry
  std::string home;                  // $HOME, else the password entry
  std::string configHome;            // $XDG_CONFIG_HOME, else home + "/.config"
  std::string mediaRoot = "/media";  // removable media: <root>/<user>/<name>
  std::string runMediaRoot = "/run/media";
  std::string mountTable = "/proc/self/mounts";
  std::string deviceRoot = "/";  // holds the device's media player files
};

LibraryEnvironment environmentFromProcess();

// The user's music folder: XDG_MUSIC_DIR from user-dirs.dirs, else ~/Music.
std::string userMusicFolder(const LibraryEnvironment& env);

// The first mounted removable medium (sorted) under <mediaRoot>/<user> or
// <runMediaRoot>/<user>, else the user's music folder.
std::string storageCardFolder(const LibraryEnvironment& env);

// The stored last root when it is an absolute path, else storageCardFolder.
std::string startFolderFor(const std::string& lastFolder, const LibraryEnvironment& env);

}  // namespace kiv
