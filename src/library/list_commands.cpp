// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/list_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "library/folder_reader.h"
#include "library/path.h"
#include "library/song_search.h"

namespace kiv {
namespace {

// Runs the song search for a folder named on the command line and prints one of the lists it
// fills. Each command makes its own Library, lets searchRoot check the folder and fill the lists,
// then hands one to printList. Either step failing gives exit code 1 and a message on err.
std::string currentFolder() {
  std::string buffer(4096, '\0');
  while (!getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) return {};
    // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and on, until it
    // does.
    buffer.resize(buffer.size() * 2);
  }
  // Going through c_str() cuts the result at the NUL and drops the buffer's unused rest.
  return buffer.c_str();
}

// Runs the search with dir as the root; false (with a message) when dir is
// not a folder that can be read.
bool searchRoot(const std::string& dir, Library& lib, std::ostream& err) {
  std::string root = absoluteFolderPath(dir, currentFolder());
  // Stands when no absolute path could be made, so that case is reported as a missing folder.
  int error = ENOENT;
  if (!root.empty()) {
    FolderReader probe(root);
    error = probe.isOpen() ? 0 : probe.openError();
  }
  if (error != 0) {
    err << "kiv: cannot read folder \"" << dir << "\": " << std::strerror(error) << "\n";
    return false;
  }
  lib.RootFolder = root;
  buildRootSongList(lib);
  return true;
}

int printList(const PathList& list, char end, std::ostream& out, std::ostream& err) {
  for (std::string_view path : list)
    out.write(path.data(), static_cast<std::streamsize>(path.size())).put(end);
  // Flushed before the test, so that a full disk or closed pipe shows up in the exit code.
  out.flush();
  if (!out) {
    err << "kiv: could not write the list\n";
    return 1;
  }
  return 0;
}

}  // namespace

int listSongsCommand(const std::string& dir, std::ostream& out, std::ostream& err, char end,
                     const std::string& songIndexFile) {
  Library lib;
  lib.songIndexFile = songIndexFile;
  if (!searchRoot(dir, lib, err)) return 1;
  return printList(lib.RootSongList, end, out, err);
}

int listFoldersCommand(const std::string& dir, std::ostream& out, std::ostream& err, char end,
                       const std::string& songIndexFile) {
  Library lib;
  lib.songIndexFile = songIndexFile;
  if (!searchRoot(dir, lib, err)) return 1;
  return printList(lib.FolderList, end, out, err);
}

}  // namespace kiv
