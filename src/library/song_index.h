// SPDX-License-Identifier: GPL-3.0-or-later
// The song search's memory of its last walk: for every folder it could
// read, the folder's stamp and what the search took from it. A later search
// takes a folder from here instead of reading it when the stamp is still
// the folder's and could be trusted to change with it.
//
// The file is an accelerator only. It is checked whole when loaded: one
// that is damaged, truncated, of another version or another machine's byte
// order is ignored, and the search then reads every folder and replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/folder_reader.h"

namespace kiv {

// The index's name in the program's cache folder.
constexpr const char* SongIndexFileName = "songs.index";

// Names as a record stores them: each a 16-bit length and its bytes.
class NameList {
 public:
  class iterator {
   public:
    explicit iterator(const char* at) : at_(at) {}
    std::string_view operator*() const;
    iterator& operator++();
    bool operator==(const iterator&) const = default;

   private:
    const char* at_;
  };

  NameList() = default;
  NameList(uint32_t count, std::string_view bytes) : count_(count), bytes_(bytes) {}
  uint32_t size() const { return count_; }
  iterator begin() const { return iterator(bytes_.data()); }
  iterator end() const { return iterator(bytes_.data() + bytes_.size()); }

 private:
  uint32_t count_ = 0;
  std::string_view bytes_;
};

// One folder as the search read it: a view of its encoded record.
struct FolderRecord {
  std::string_view path;
  FolderStamp stamp;
  bool trusted = false;    // its times were old enough to tell a later change
  NameList songs;          // the music-named entries, sorted
  NameList subfolders;     // the visible folders to search, in walk order
  NameList linkedFolders;  // entries whose kind came from stat: folders
  NameList linkedOthers;   // ... and the rest
  std::string_view bytes;  // the whole record
};

// Builds the record of a folder just read. Names are copied as they come.
class FolderRecordBuilder {
 public:
  enum class List { Songs, Subfolders, LinkedFolders, LinkedOthers };

  void start(std::string_view path, const FolderStamp& stamp);
  void add(List list, std::string_view name);
  // Sorts the songs with pathLess and the subfolders in walk order, and
  // appends the record to out. `trusted`: see FolderRecord.
  void finish(std::string& out, bool trusted);

 private:
  struct Name {
    uint32_t at, size;
  };
  std::string_view nameOf(const Name& n) const { return {names_.data() + n.at, n.size}; }

  std::string path_;
  FolderStamp stamp_;
  std::string names_;
  std::vector<Name> lists_[4];
};

// Decodes one record at the start of bytes; false when it is malformed (a
// length beyond the bytes, a name that is empty, "." or "..", or holds a
// "/" or a NUL). `size` receives the record's length.
bool parseFolderRecord(std::string_view bytes, FolderRecord& out, size_t& size);

class SongIndex {
 public:
  SongIndex() = default;
  SongIndex(const SongIndex&) = delete;
  SongIndex& operator=(const SongIndex&) = delete;
  ~SongIndex();

  // Maps and checks the file; false, and an empty index, when it is
  // missing or not an index this program wrote whole.
  bool load(const std::string& file);
  const FolderRecord* find(std::string_view folder) const;
  size_t size() const { return records_.size(); }
  // In the file's order; find() points into it.
  const std::vector<FolderRecord>& records() const { return records_; }

 private:
  void unmap();

  const char* map_ = nullptr;
  size_t mapSize_ = 0;
  std::vector<FolderRecord> records_;
  std::unordered_map<std::string_view, uint32_t> byPath_;
};

// Writes the records, in order, through a temporary beside file and a
// rename; false when that fails (the old file then stays as it was) or
// something else than a plain file of this user is at file, and what a
// killed writer left goes at the next write.
bool writeSongIndex(const std::string& file, const std::vector<std::string_view>& records);

// Whether a folder read at scanNs with this stamp may be taken as unchanged
// later while its stamp stays the same: its times must be set, and older
// than the scan by more than the coarsest time step of the file systems it
// may be on; a time from the future is never trusted.
bool stampCanBeTrusted(const FolderStamp& stamp, int64_t scanNs);

}  // namespace kiv
