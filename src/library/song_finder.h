// SPDX-License-Identifier: GPL-3.0-or-later
// The text search over the song list (what the user types to find a song;
// the scan for music on the storage is song_search.h). Every word typed
// must be found, in any order, case and accents aside, in the song's shown
// name, its album folder's or artist folder's name, or the title, album or
// artist the folder's cache files already hold.
//
// The index is built once per song list, folded in advance, so that a
// keystroke only scans bytes in memory: no file is opened while typing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/path_list.h"
#include "media/folder_cache.h"

namespace kiv {

// What a folder's cache files hold: its album and artist, and its songs'
// titles in the song list's order. Leaves both empty when it has none.
using FolderTags =
    std::function<void(const std::string& folder, FolderNames& names, std::vector<TrackRow>& titles)>;
// The one that reads "kiv1.tag" and "kiv2.tag" in the folder.
void readCachedFolderTags(const std::string& folder, FolderNames& names, std::vector<TrackRow>& titles);

class SongFinder {
 public:
  // Indexes songs (album by album, as the song list holds them); tags may
  // be unset. Forgets the last query.
  void build(const PathList& songs, const FolderTags& tags);
  // Whether the index was built from this very list.
  bool builtFrom(const PathList& songs) const { return songs.data() == source_.data(); }

  // The rows of the songs matching every word of typed, ascending; all of
  // them for nothing typed. A query that extends the last one searches only
  // the last one's matches.
  const std::vector<uint32_t>& find(std::string_view typed);
  // What the last find() returned.
  const std::vector<uint32_t>& lastMatches() const { return matches_; }

  size_t songCount() const { return songEnds_.size(); }
  // The index's own memory, the last matches included.
  size_t bytesHeld() const;

 private:
  bool matches(uint32_t song, const std::vector<std::string>& words, std::vector<char>& inFolder,
               uint32_t& folderChecked) const;

  // A copy of the list indexed: it shares the list's block, and holding it
  // keeps a later list from being given the same address.
  PathList source_;
  // Folded texts; a field ends with '\n', which no word holds.
  std::string songText_, folderText_;
  std::vector<uint32_t> songEnds_;    // song i's text ends at songEnds_[i]
  std::vector<uint32_t> songFolder_;  // the folder each song is in
  std::vector<uint32_t> folderEnds_;
  std::string lastQuery_;  // folded
  std::vector<uint32_t> matches_;
};

}  // namespace kiv
