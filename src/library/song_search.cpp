// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_search.h"

#include <time.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <numeric>
#include <set>
#include <vector>

#include "base/music_file.h"
#include "library/folder_reader.h"
#include "library/path.h"
#include "library/path_order.h"
#include "library/search_progress.h"
#include "library/song_index.h"

namespace kiv {
namespace {

constexpr int MaxHeldHandles = 64;

int64_t systemWallClockNs() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// One walk reads each folder once: a music folder's songs are kept as it is
// read, so collecting them needs no second read. With an index, a folder
// whose stamp is still the one recorded is taken from the index unread.
class MusicFolderSearch {
 public:
  MusicFolderSearch(Library& lib, const SongIndex* index)
      : lib_(lib), index_(index), progress_(lib.hooks) {
    scanNs_ = lib.hooks.wallClockNs ? lib.hooks.wallClockNs() : systemWallClockNs();
  }

  // Appends the music folders at and below folder to FolderList and
  // returns how many. `at` names the folder relative to the handle atFd.
  int findMusicFolders(const std::string& folder, int atFd, const std::string& at, int depth) {
    if (isPseudoFileSystem(folder) || stopRequested()) return 0;
    const auto& log = lib_.hooks.log;
    FolderRecord record;
    // Held only while the subfolders are searched, and only so deep: the
    // depth of the tree never costs more descriptors than that.
    std::optional<FolderHandle> handle;
    auto handleFd = [&] {
      if (!handle && depth < MaxHeldHandles) handle.emplace(atFd, at);
      return handle ? handle->fd() : -1;
    };
    if (!recordOf(folder, atFd, at, handleFd, record)) return 0;
    // Each folder once, by whichever path reaches it first: links back up
    // would never end, and links that branch would multiply the walk.
    if (!seen_.insert(record.stamp.id).second) return 0;
    visited_.push_back(record.bytes);
    int count = 0;
    if (record.songs.size() > 0) {
      lib_.FolderList.push_back(folder);
      musicFolders_.push_back(record);
      if (log) log("sf:" + folder);
      songsFound_ += static_cast<int>(record.songs.size());
      count = 1;
    }
    progress_.update(static_cast<int>(lib_.FolderList.size()), songsFound_);
    for (std::string_view name : record.subfolders) {
      std::string child = childPath(folder, name);
      if (log) log("s:" + child);
      int fd = handleFd();
      count += fd >= 0 ? findMusicFolders(child, fd, std::string(name), depth + 1)
                       : findMusicFolders(child, AT_FDCWD, child, depth + 1);
    }
    return count;
  }

  // Parallel to FolderList.
  std::vector<FolderRecord> musicFolders_;
  // The records of every folder entered, in walk order.
  std::vector<std::string_view> visited_;
  int foldersRead = 0, foldersKept = 0;
  bool stopped() const { return stopRequested(); }

 private:
  bool stopRequested() const { return lib_.hooks.stopRequested && lib_.hooks.stopRequested(); }

  // The folder as the index has it, when that still holds, else as read
  // now. False for a folder the walk leaves out.
  template <typename HandleFd>
  bool recordOf(const std::string& folder, int atFd, const std::string& at, HandleFd handleFd,
                FolderRecord& out) {
    FolderStamp now;
    if (index_ && folderStampOf(atFd, at, now)) {
      if (pseudo_.contains(now.id)) return false;
      const FolderRecord* kept = index_->find(folder);
      if (kept && kept->trusted && kept->stamp == now && linksUnchanged(folder, handleFd, *kept)) {
        if (lib_.hooks.log) lib_.hooks.log("ds:" + folderPattern(folder));
        out = *kept;
        ++foldersKept;
        return true;
      }
    }
    return readFolder(folder, atFd, at, out);
  }

  // A link can come to point elsewhere without its folder changing.
  template <typename HandleFd>
  static bool linksUnchanged(const std::string& folder, HandleFd handleFd, const FolderRecord& record) {
    if (record.linkedFolders.size() + record.linkedOthers.size() == 0) return true;
    int fd = handleFd();
    auto isFolder = [&](std::string_view name) {
      return fd >= 0 ? isFolderAt(fd, std::string(name)) : isFolderAt(AT_FDCWD, childPath(folder, name));
    };
    for (std::string_view name : record.linkedFolders)
      if (!isFolder(name)) return false;
    for (std::string_view name : record.linkedOthers)
      if (isFolder(name)) return false;
    return true;
  }

  bool readFolder(const std::string& folder, int atFd, const std::string& at, FolderRecord& out) {
    using List = FolderRecordBuilder::List;
    FolderReader reader(atFd, at);
    FolderStamp stamp;
    bool known = reader.stamp(stamp);
    if (known && pseudo_.contains(stamp.id)) return false;
    if (lib_.hooks.log) lib_.hooks.log("ds:" + folderPattern(folder));
    if (!known) return false;
    bool isMusicFolder = false;
    builder_.start(folder, stamp);
    while (reader.next()) {
      std::string_view name = reader.name();
      if (isMusicFile(name)) {
        builder_.add(List::Songs, name);
        // The first music-like entry only marks the folder, even when it is
        // a folder itself.
        if (!isMusicFolder) {
          isMusicFolder = true;
          continue;
        }
      }
      if (name[0] == '.') continue;
      bool stats = reader.kindNeedsStat();
      bool isFolder = reader.isFolder();
      if (isFolder) builder_.add(List::Subfolders, name);
      if (stats) builder_.add(isFolder ? List::LinkedFolders : List::LinkedOthers, name);
    }
    // A listing cut short by an error is used once, never kept.
    fresh_.emplace_back();
    builder_.finish(fresh_.back(), !reader.readFailed() && stampCanBeTrusted(stamp, scanNs_));
    size_t size;
    parseFolderRecord(fresh_.back(), out, size);
    ++foldersRead;
    return true;
  }

  Library& lib_;
  const SongIndex* index_;
  SearchProgress progress_;
  PseudoFileSystems pseudo_;
  std::set<FolderIdentity> seen_;
  FolderRecordBuilder builder_;
  std::deque<std::string> fresh_;  // records of the folders read; a deque never moves them
  int64_t scanNs_ = 0;
  int songsFound_ = 0;
};

// The songs of the music folders, folder by folder in FolderList order.
int appendSongs(Library& lib, MusicFolderSearch& search) {
  std::vector<size_t> order(lib.FolderList.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pathLess(lib.FolderList[a], lib.FolderList[b]); });

  size_t songs = 0, bytes = 0;
  for (const FolderRecord& r : search.musicFolders_) {
    songs += r.songs.size();
    for (std::string_view name : r.songs) bytes += r.path.size() + 1 + name.size();
  }
  lib.RootSongList.reserve(songs, bytes);
  PathList folders;
  folders.reserve(order.size(), 0);
  const auto& log = lib.hooks.log;
  std::string path;
  for (size_t index : order) {
    const FolderRecord& r = search.musicFolders_[index];
    if (log) log("search:" + folderPattern(r.path));
    path.assign(r.path);
    if (path != "/") path += '/';
    size_t base = path.size();
    for (std::string_view name : r.songs) {
      path.resize(base);
      path.append(name);
      if (log) log("mf:" + path);
      lib.RootSongList.push_back(path);
    }
    folders.push_back(r.path);
  }
  lib.FolderList.swap(folders);
  return static_cast<int>(songs);
}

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
  SongIndex index;
  bool useIndex = !lib.songIndexFile.empty();
  if (useIndex) index.load(lib.songIndexFile);
  MusicFolderSearch search(lib, useIndex ? &index : nullptr);
  lib.MusicFolderCount = search.findMusicFolders(root, AT_FDCWD, root, 0);
  int total = appendSongs(lib, search);
  if (useIndex && lib.hooks.log)
    lib.hooks.log("song index: " + std::to_string(search.foldersKept) + " folders kept, " +
                  std::to_string(search.foldersRead) + " read");
  // A search cut short knows only part of the tree, and one whose root
  // could not be read (a card taken out) nothing of it; an index where
  // every folder was kept and none is gone is the one on disk already.
  bool unchanged = search.foldersRead == 0 && search.visited_.size() == index.size();
  bool learned = !search.stopped() && !search.visited_.empty();
  if (useIndex && learned && !unchanged) writeSongIndex(lib.songIndexFile, search.visited_);
  return total;
}

void buildRootSongList(Library& lib) {
  lib.RootSongList.clear();
  lib.RootSongCount = collectSongs(lib, lib.RootFolder);
  lib.songListTitle = lib.RootSongCount > 0
                          ? lib.RootFolder + " (" + std::to_string(lib.RootSongCount) + ")"
                          : "No music in " + lib.RootFolder;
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
