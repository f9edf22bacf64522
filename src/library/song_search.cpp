#include "library/song_search.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "library/folder_reader.h"
#include "library/music_file.h"
#include "library/path.h"
#include "library/path_order.h"
#include "library/search_progress.h"

namespace kiv {
namespace {

constexpr int kSongRowHeight = 28;

// One walk reads each folder once: the names that make it a music folder
// are kept for its song list, so the songs need no second read.
class MusicFolderSearch {
 public:
  explicit MusicFolderSearch(Library& lib) : lib_(lib), progress_(lib.hooks) {}

  // Appends the music folders at and below folder to FolderList (with their
  // song names in songNames) and returns how many.
  int findMusicFolders(const std::string& folder) {
    if (isPseudoFileSystem(folder)) return 0;
    const auto& log = lib_.hooks.log;
    if (log) log("ds:" + folderPattern(folder));
    std::vector<std::string> names;
    std::vector<std::string> subfolders;
    bool isMusicFolder = false;
    {
      FolderReader reader(folder);
      FolderIdentity id;
      if (!reader.identity(id)) return 0;
      // A link back to a folder on the way down would never end.
      if (std::find(ancestors_.begin(), ancestors_.end(), id) != ancestors_.end()) return 0;
      ancestors_.push_back(id);
      while (reader.next()) {
        std::string_view name = reader.name();
        if (isMusicFile(name)) {
          names.emplace_back(name);
          // The first music-like entry only marks the folder, even when it is
          // a folder itself.
          if (!isMusicFolder) {
            isMusicFolder = true;
            continue;
          }
        }
        if (reader.isVisibleFolder()) subfolders.emplace_back(name);
      }
    }
    // Subfolders are searched after the folder is closed, so the depth of
    // the tree never costs open descriptors.
    int count = 0;
    if (isMusicFolder) {
      lib_.FolderList.push_back(folder);
      if (log) log("sf:" + folder);
      songsFound_ += static_cast<int>(names.size());
      songNames.push_back(std::move(names));
      count = 1;
    }
    progress_.update(static_cast<int>(lib_.FolderList.size()), songsFound_);
    for (const std::string& name : subfolders) {
      std::string child = childPath(folder, name);
      if (log) log("s:" + child);
      count += findMusicFolders(child);
    }
    ancestors_.pop_back();
    return count;
  }

  std::vector<std::vector<std::string>> songNames;  // parallel to FolderList

 private:
  Library& lib_;
  SearchProgress progress_;
  std::vector<FolderIdentity> ancestors_;
  int songsFound_ = 0;
};

bool lessByPath(const std::string& a, const std::string& b) { return pathLess(a, b); }

}  // namespace

int listMusicFiles(const std::string& folder, PathList& target) {
  int count = 0;
  FolderReader reader(folder);
  while (reader.next()) {
    if (!isMusicFile(reader.name())) continue;
    target.push_back(childPath(folder, reader.name()));
    ++count;
  }
  return count;
}

int collectSongs(Library& lib, const std::string& root) {
  lib.FolderList.clear();
  MusicFolderSearch search(lib);
  lib.MusicFolderCount = search.findMusicFolders(root);

  std::vector<size_t> order(lib.FolderList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pathLess(lib.FolderList[a], lib.FolderList[b]); });

  const auto& log = lib.hooks.log;
  PathList folders;
  folders.reserve(order.size());
  int songs = 0;
  for (size_t index : order) {
    std::string& folder = lib.FolderList[index];
    std::vector<std::string>& names = search.songNames[index];
    if (log) log("search:" + folderPattern(folder));
    // Every song of a folder shares its prefix, so sorting the names sorts
    // the full paths.
    std::stable_sort(names.begin(), names.end(), lessByPath);
    for (const std::string& name : names) {
      lib.RootSongList.push_back(childPath(folder, name));
      if (log) log("mf:" + lib.RootSongList.back());
    }
    songs += static_cast<int>(names.size());
    std::vector<std::string>().swap(names);
    folders.push_back(std::move(folder));
  }
  lib.FolderList = std::move(folders);
  return songs;
}

void buildRootSongList(Library& lib) {
  lib.RootSongList.clear();
  lib.RootSongCount = collectSongs(lib, lib.RootFolder);
  lib.songLimits =
      scrollLimits(lib.RootSongCount, kSongRowHeight * lib.metrics.uiScale, 0, lib.metrics);
  lib.songListTitle = lib.RootFolder + " (" + std::to_string(lib.RootSongCount) + ")";
  if (const auto& log = lib.hooks.log) {
    log("mY=" + std::to_string(lib.songLimits.lowest) +
        " bY=" + std::to_string(lib.metrics.buttonTop));
    log("nBM=" + std::to_string(lib.RootSongCount) +
        " mc=" + std::to_string(lib.songLimits.lowest));
    log("reset LastClipY");
  }
}

void fillSongListItems(Library& lib) { lib.SongListItems = lib.RootSongList; }

void refreshSongList(Library& lib) {
  buildRootSongList(lib);
  if (lib.RootSongCount > 0) {
    fillSongListItems(lib);
  } else {
    lib.SongListItems.clear();
  }
}

}  // namespace kiv
