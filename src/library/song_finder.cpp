// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_finder.h"

#include <string.h>

#include <numeric>

#include "library/find_text.h"
#include "media/file_name_title.h"
#include "media/folder_picture.h"

namespace kiv {
namespace {

// Builds a folded text index of songs and their folders and answers typed searches from it.
// build() writes the songs' fields into one long text and the folders' into another, with end
// offsets to mark each entry. find() folds the query into words, and matches() wants each word in
// the song's text or its folder's. find() keeps its last query and matches, so a longer query
// filters only those; build() clears both.
std::string_view lastName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Both "/song" and a name without a slash give an empty parent.
std::string_view parentOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Appends a field folded, unless the text already holds it folded: a
// title is often the file's name again.
void appendField(std::string& text, size_t start, std::string_view field) {
  // The field is folded in place at the end of the text, compared, and cut off again if it is a
  // repeat. The search begins at start, so the same words in an earlier entry do not count.
  if (field.empty()) return;
  const size_t at = text.size();
  appendFolded(text, field);
  const std::string_view added(text.data() + at, text.size() - at);
  const std::string_view before(text.data() + start, at - start);
  if (before.find(added) != std::string_view::npos) {
    text.resize(at);
    return;
  }
  // The newline keeps fields apart: "ab" is not found where one ends in "a" and the next begins
  // with "b".
  text += '\n';
}

bool holds(std::string_view text, const std::string& word) {
  return memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
}

}  // namespace

// The two caches are read independently: when one fails, its output is emptied and the other still
// counts.
void readCachedFolderTags(const std::string& folder, FolderNames& names, std::vector<TrackRow>& titles) {
  if (!readFolderNameCache(folderFile(folder, "kiv1.tag"), names)) names = FolderNames{};
  if (!readTrackListCache(folderFile(folder, "kiv2.tag"), titles)) titles.clear();
}

void SongFinder::build(const PathList& songs, const FolderTags& tags) {
  source_ = songs;
  songText_.clear();
  folderText_.clear();
  songEnds_.clear();
  songFolder_.clear();
  folderEnds_.clear();
  lastQuery_.clear();
  matches_.clear();
  songEnds_.reserve(songs.size());
  songFolder_.reserve(songs.size());
  std::string_view folder;
  FolderNames names;
  std::vector<TrackRow> titles;
  size_t place = 0;  // the song's place in its folder
  for (std::string_view song : songs) {
    const std::string_view parent = parentOf(song);
    // The empty test catches the first song, whose parent may equal the initial empty view. A
    // folder whose songs are not adjacent gets one entry per run.
    if (folderEnds_.empty() || parent != folder) {
      folder = parent;
      place = 0;
      names = FolderNames{};
      titles.clear();
      if (tags) tags(std::string(folder), names, titles);
      const size_t start = folderText_.size();
      appendField(folderText_, start, lastName(folder));
      appendField(folderText_, start, lastName(parentOf(folder)));
      appendField(folderText_, start, names.album);
      appendField(folderText_, start, names.artist);
      folderEnds_.push_back(static_cast<uint32_t>(folderText_.size()));
    }
    const size_t start = songText_.size();
    appendField(songText_, start, fileNameTitle(song));
    // Titles are matched by place alone: the third song of a run gets titles[2], and songs beyond
    // the list keep just their file name.
    if (place < titles.size()) appendField(songText_, start, titles[place].title);
    ++place;
    songEnds_.push_back(static_cast<uint32_t>(songText_.size()));
    songFolder_.push_back(static_cast<uint32_t>(folderEnds_.size() - 1));
  }
  songText_.shrink_to_fit();
  folderText_.shrink_to_fit();
}

// inFolder and folderChecked carry over from song to song, so a folder's text is searched once for
// a whole run of its songs. Words may be split between the two texts, one found in the folder and
// another in the song.
bool SongFinder::matches(uint32_t song, const std::vector<std::string>& words,
                         std::vector<char>& inFolder, uint32_t& folderChecked) const {
  const uint32_t folder = songFolder_[song];
  if (folder != folderChecked) {
    const uint32_t start = folder == 0 ? 0 : folderEnds_[folder - 1];
    const std::string_view text(folderText_.data() + start, folderEnds_[folder] - start);
    for (size_t w = 0; w < words.size(); ++w) inFolder[w] = holds(text, words[w]);
    folderChecked = folder;
  }
  const uint32_t start = song == 0 ? 0 : songEnds_[song - 1];
  const std::string_view text(songText_.data() + start, songEnds_[song] - start);
  for (size_t w = 0; w < words.size(); ++w)
    if (!inFolder[w] && !holds(text, words[w])) return false;
  return true;
}

// Gives song positions in the built list, in ascending order. The reference is to matches_, so the
// next find() or build() changes what it shows.
const std::vector<uint32_t>& SongFinder::find(std::string_view typed) {
  const std::vector<std::string> words = foldedWords(typed);
  std::string query;
  // Typing on from "ro" to "rock" turns "ro " into "rock "; the test below leaves out the old
  // query's last space, compares "ro" and sees a narrower query.
  for (const std::string& word : words) query += word + ' ';
  // Each word of the last query is a word, or the start of a word, of
  // this one: its matches hold all of this one's. A space typed after a
  // word keeps the query the same.
  const bool narrows = !lastQuery_.empty() && query.compare(0, lastQuery_.size() - 1, lastQuery_, 0,
                                                            lastQuery_.size() - 1) == 0;
  const bool sameAsLast = !lastQuery_.empty() && query == lastQuery_;
  if (sameAsLast) return matches_;
  if (words.empty()) {
    matches_.resize(songEnds_.size());
    std::iota(matches_.begin(), matches_.end(), 0u);
    // An empty last query makes the next search scan all songs.
    lastQuery_.clear();
    return matches_;
  }
  std::vector<char> inFolder(words.size());
  // No folder has this number, so the first song checked fills inFolder.
  uint32_t folderChecked = UINT32_MAX;
  if (narrows) {
    // kept never passes the place being read, so the matches can be filtered within their own
    // list.
    size_t kept = 0;
    for (uint32_t song : matches_)
      if (matches(song, words, inFolder, folderChecked)) matches_[kept++] = song;
    matches_.resize(kept);
  } else {
    matches_.clear();
    for (uint32_t song = 0; song < songEnds_.size(); ++song)
      if (matches(song, words, inFolder, folderChecked)) matches_.push_back(song);
  }
  lastQuery_ = query;
  return matches_;
}

size_t SongFinder::bytesHeld() const {
  return songText_.capacity() + folderText_.capacity() +
         sizeof(uint32_t) * (songEnds_.capacity() + songFolder_.capacity() + folderEnds_.capacity() +
                             matches_.capacity());
}

}  // namespace kiv
