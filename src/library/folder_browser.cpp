// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_browser.h"

#include "library/folder_reader.h"
#include "library/path.h"
#include "library/search_progress.h"
#include "library/song_search.h"

namespace kiv {
namespace {

// Walks a browsing position through the folder tree and turns it into the root whose songs are
// listed. A move down, up or back sets BrowseFolder and then rebuilds FolderList from it, so a row
// number holds only until the next move. SavedBrowseFolder is set before a step down or a tap on
// row 0, which lets backToFolders return there.
constexpr int kProgressEveryEntries = 64;

}  // namespace

void initFolders(Library& lib) {
  lib.RootFolder = lib.BrowseFolder;
  std::string parent = folderOfPath(lib.BrowseFolder);
  if (!parent.empty()) lib.BrowseFolder = parent;
  lib.SavedBrowseFolder = lib.BrowseFolder;
}

bool hasSubfolders(Library& lib, const std::string& path) {
  if (isPseudoFileSystem(path)) return true;
  const auto& log = lib.hooks.log;
  if (log) log("check subfolder:" + path + "|" + folderPattern(path));
  bool found = false;
  FolderReader reader(path);
  while (!found && reader.next()) found = reader.isVisibleFolder();
  if (log) log(std::to_string(found ? 1 : 0));
  return found;
}

void loadFolderList(Library& lib) {
  lib.FolderListRows = 0;
  lib.FolderList.clear();
  {
    SearchProgress progress(lib.hooks);
    FolderReader reader(lib.BrowseFolder);
    int seen = 0;
    while (reader.next()) {
      if (reader.isVisibleFolder()) {
        // Stored with its leading slash, so that folderRowPath can append it to BrowseFolder as it
        // is.
        lib.FolderList.push_back(childPath("/", reader.name()));
        ++lib.FolderListRows;
      }
      if (++seen % kProgressEveryEntries == 0) progress.update(lib.FolderListRows, 0);
    }
  }
  // Sorted before row 0 goes in front, so the browsed folder stays first whatever its name.
  sortPathList(lib.FolderList);
  lib.FolderList.insert(lib.FolderList.begin(), lib.BrowseFolder);
  ++lib.FolderListRows;
}

std::string folderRowPath(const Library& lib, int row) {
  if (row <= 0 || row >= static_cast<int>(lib.FolderList.size())) return lib.BrowseFolder;
  std::string text(lib.FolderList[row]);
  // Under "/" the row text "/home" is already the full path; joining would give "//home".
  return lib.BrowseFolder == "/" ? text : lib.BrowseFolder + text;
}

bool enterFolder(Library& lib, int k) {
  if (k < 1 || k >= lib.FolderListRows) return false;
  lib.SavedBrowseFolder = lib.BrowseFolder;
  lib.BrowseFolder = folderRowPath(lib, k);
  loadFolderList(lib);
  // A single row is the folder itself, so it has no visible subfolders.
  return lib.FolderListRows != 1;
}

void leaveFolder(Library& lib) {
  std::string parent = folderOfPath(lib.BrowseFolder);
  if (!parent.empty()) lib.BrowseFolder = parent;
  loadFolderList(lib);
}

void chooseRoot(Library& lib) {
  lib.RootFolder = lib.BrowseFolder;
  refreshSongList(lib);
}

void backToFolders(Library& lib) {
  lib.BrowseFolder = lib.SavedBrowseFolder;
  loadFolderList(lib);
}

bool tapFolderRow(Library& lib, int row, bool onMarker) {
  if (row == 0) {
    lib.SavedBrowseFolder = lib.BrowseFolder;
    chooseRoot(lib);
    return true;
  }
  if (row < 0 || row >= lib.FolderListRows) return false;
  // enterFolder must come first: it has to run wherever the tap was, since chooseRoot takes the
  // folder it moved to.
  if (enterFolder(lib, row) && onMarker) return false;
  chooseRoot(lib);
  return true;
}

}  // namespace kiv
