// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "songs.index", and as the records inside one: loading must
// neither crash nor read out of bounds. Records that parse, written back as
// an index, load again whole, and every name they give is one a folder can
// hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "library/song_index.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace {

bool holdsFolderNames(const kiv::NameList& names) {
  uint32_t seen = 0;
  for (std::string_view name : names) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != name.npos)
      return false;
    ++seen;
  }
  return seen == names.size();
}

bool wellFormed(const kiv::FolderRecord& r) {
  return holdsFolderNames(r.songs) && holdsFolderNames(r.subfolders) &&
         holdsFolderNames(r.linkedFolders) && holdsFolderNames(r.linkedOthers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kiv::fuzz::ScratchFolder folder;
  static const std::string file = folder / kiv::SongIndexFileName;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  kiv::SongIndex index;
  if (!kiv::replaceFile(file, bytes)) std::abort();
  index.load(file);

  // The same bytes as an index's records, as far as they parse.
  std::vector<std::string_view> records;
  for (std::string_view at = bytes; !at.empty();) {
    kiv::FolderRecord record;
    size_t length;
    if (!kiv::parseFolderRecord(at, record, length)) break;
    if (!wellFormed(record)) std::abort();
    records.push_back(record.bytes);
    at.remove_prefix(length);
  }
  if (records.empty()) return 0;
  if (!kiv::writeSongIndex(file, records) || !index.load(file) || index.size() != records.size())
    std::abort();
  for (std::string_view r : records) {
    kiv::FolderRecord record;
    size_t length;
    kiv::parseFolderRecord(r, record, length);
    const kiv::FolderRecord* loaded = index.find(record.path);
    if (loaded == nullptr || !wellFormed(*loaded)) std::abort();
  }
  return 0;
}
