#include "library/song_search.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "library/folder_reader.h"
#include "library/music_file.h"
#include "library/path.h"
#include "library/path_order.h"
#include "library/search_progress.h"

namespace kiv {
namespace {

// Subfolders in the order the walk takes them: the sort order, and bytes
// where it calls two names equal, so the same tree is always walked alike.
bool walkOrder(const std::string& a, const std::string& b) {
  if (pathLess(a, b)) return true;
  return !pathLess(b, a) && a < b;
}

// One walk reads each folder once: a music folder's songs are kept as it is
// read, so collecting them needs no second read.
class MusicFolderSearch {
 public:
  explicit MusicFolderSearch(Library& lib) : lib_(lib), progress_(lib.hooks) {}

  // Appends the music folders at and below folder to FolderList (with their
  // songs in folderSongs) and returns how many.
  int findMusicFolders(const std::string& folder) {
    if (isPseudoFileSystem(folder) || stopRequested()) return 0;
    const auto& log = lib_.hooks.log;
    PathList songs;
    std::vector<std::string> subfolders;
    bool isMusicFolder = false;
    {
      FolderReader reader(folder);
      FolderIdentity id;
      bool known = reader.identity(id);
      if (known && pseudo_.contains(id)) return 0;
      if (log) log("ds:" + folderPattern(folder));
      if (!known) return 0;
      // Each folder once, by whichever path reaches it first: links back up
      // would never end, and links that branch would multiply the walk.
      if (!seen_.insert(id).second) return 0;
      while (reader.next()) {
        std::string_view name = reader.name();
        if (isMusicFile(name)) {
          songs.push_back(childPath(folder, name));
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
      songsFound_ += static_cast<int>(songs.size());
      folderSongs.push_back(std::move(songs));
      count = 1;
    }
    progress_.update(static_cast<int>(lib_.FolderList.size()), songsFound_);
    std::sort(subfolders.begin(), subfolders.end(), walkOrder);
    for (const std::string& name : subfolders) {
      std::string child = childPath(folder, name);
      if (log) log("s:" + child);
      count += findMusicFolders(child);
    }
    return count;
  }

  std::vector<PathList> folderSongs;  // parallel to FolderList

 private:
  bool stopRequested() const { return lib_.hooks.stopRequested && lib_.hooks.stopRequested(); }

  Library& lib_;
  SearchProgress progress_;
  PseudoFileSystems pseudo_;
  std::set<FolderIdentity> seen_;
  int songsFound_ = 0;
};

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
  int total = 0;
  for (size_t index : order) {
    std::string& folder = lib.FolderList[index];
    PathList& songs = search.folderSongs[index];
    if (log) log("search:" + folderPattern(folder));
    sortPathList(songs);
    for (std::string& song : songs) {
      if (log) log("mf:" + song);
      lib.RootSongList.push_back(std::move(song));
    }
    total += static_cast<int>(songs.size());
    PathList().swap(songs);
    folders.push_back(std::move(folder));
  }
  lib.FolderList = std::move(folders);
  return total;
}

void buildRootSongList(Library& lib) {
  lib.RootSongList.clear();
  lib.RootSongCount = collectSongs(lib, lib.RootFolder);
  lib.songListTitle = lib.RootFolder + " (" + std::to_string(lib.RootSongCount) + ")";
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
