// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/song_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/music_file.h"
#include "library/path_order.h"
#include "platform/files.h"

namespace kiv {
namespace {

constexpr char Magic[8] = {'K', 'I', 'V', 'S', 'O', 'N', 'G', 'S'};
// Raise whenever the record layout or what the search puts in it changes:
// 2 lists the songs of the endings after .mp3, .mp2, .wma and .wav.
constexpr uint32_t Version = 2;
static_assert(std::size(MusicFormats) == 9, "the records keep what counts as music: raise Version");
// Written as this machine stores it: another byte order reads differently.
constexpr uint32_t ByteOrderMark = 0x01020304;

struct Header {
  char magic[8];
  uint32_t version;
  uint32_t byteOrder;
  uint64_t records;
  uint64_t payloadBytes;
  uint64_t checksum;
};
// The header is written and read as raw bytes, so it must have no padding: 8 + 4 + 4 + 3 * 8 = 40.
static_assert(sizeof(Header) == 40);

// FAT keeps times in steps of two seconds, and most file systems take
// theirs from a clock that moves in ticks; a folder changed within one step
// of the scan could change again without its times moving.
constexpr int64_t TrustMarginNs = 2'000'000'000;

// The last 0 to 7 bytes are padded with zeros to a full word, so the length goes into the seed:
// without it "a" and "a" followed by a NUL would hash alike.
uint64_t hashBytes(std::string_view bytes) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  auto mix = [&h](uint64_t w) {
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  };
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    mix(w);
  }
  uint64_t last = 0;
  std::memcpy(&last, bytes.data() + i, bytes.size() - i);
  mix(last);
  return h;
}

// Multiplying after each xor makes the sum depend on the records' order, so load must add them in
// the order writeSongIndex did.
uint64_t addToChecksum(uint64_t sum, std::string_view record) {
  return (sum ^ hashBytes(record)) * 0x100000001B3ull;
}

template <typename T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// No "/" and no NUL. Names are short: one pass beats a search per byte.
bool nameIsPlain(std::string_view name) {
  for (char c : name)
    if (c == '/' || c == '\0') return false;
  return true;
}

// Reads what a record holds, refusing to step past its end.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool get(T& value) {
    if (bytes_.size() - at_ < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool take(size_t n, std::string_view& out) {
    if (bytes_.size() - at_ < n) return false;
    out = bytes_.substr(at_, n);
    at_ += n;
    return true;
  }
  bool nameList(NameList& out) {
    uint32_t count, size;
    std::string_view body;
    if (!get(count) || !get(size) || !take(size, body)) return false;
    // Each name must be one a folder can hold, so no stored name can lead
    // a path out of its folder.
    uint32_t seen = 0;
    for (size_t i = 0; i < body.size(); ++seen) {
      uint16_t n;
      if (body.size() - i < sizeof n) return false;
      std::memcpy(&n, body.data() + i, sizeof n);
      i += sizeof n;
      if (n == 0 || body.size() - i < n) return false;
      std::string_view name = body.substr(i, n);
      if (name == "." || name == ".." || !nameIsPlain(name)) return false;
      i += n;
    }
    if (seen != count) return false;
    out = NameList(count, body);
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The order the walk takes subfolders in: the sort order, and bytes where
// it calls two names equal, so the same tree is always walked alike.
bool walkOrder(std::string_view a, std::string_view b) {
  if (pathLess(a, b)) return true;
  return !pathLess(b, a) && a < b;
}

}  // namespace

std::string_view NameList::iterator::operator*() const {
  // Lengths follow names of odd size, so they may sit at any address; memcpy reads them without
  // needing alignment.
  uint16_t n;
  std::memcpy(&n, at_, sizeof n);
  return {at_ + sizeof n, n};
}

NameList::iterator& NameList::iterator::operator++() {
  uint16_t n;
  std::memcpy(&n, at_, sizeof n);
  at_ += sizeof n + n;
  return *this;
}

void FolderRecordBuilder::start(std::string_view path, const FolderStamp& stamp) {
  path_.assign(path);
  stamp_ = stamp;
  names_.clear();
  for (auto& list : lists_) list.clear();
}

void FolderRecordBuilder::add(List list, std::string_view name) {
  lists_[static_cast<int>(list)].push_back(
      {static_cast<uint32_t>(names_.size()), static_cast<uint32_t>(name.size())});
  names_.append(name);
}

void FolderRecordBuilder::finish(std::string& out, bool trusted) {
  auto& songs = lists_[static_cast<int>(List::Songs)];
  std::stable_sort(songs.begin(), songs.end(),
                   [this](const Name& a, const Name& b) { return pathLess(nameOf(a), nameOf(b)); });
  auto& subfolders = lists_[static_cast<int>(List::Subfolders)];
  std::sort(subfolders.begin(), subfolders.end(),
            [this](const Name& a, const Name& b) { return walkOrder(nameOf(a), nameOf(b)); });

  // out may already hold other records, so the size is patched in at this offset and not at 0.
  size_t start = out.size();
  put<uint32_t>(out, 0);  // the record's size, known at the end
  put<uint32_t>(out, static_cast<uint32_t>(path_.size()));
  out.append(path_);
  put<uint64_t>(out, stamp_.id.device);
  put<uint64_t>(out, stamp_.id.inode);
  put<int64_t>(out, stamp_.modifiedNs);
  put<int64_t>(out, stamp_.changedNs);
  put<uint8_t>(out, trusted ? 1 : 0);
  // Lists go out in the order of the List enum, which is the order parseFolderRecord reads them
  // in. Songs "a.mp3" and "b.mp3" give count 2 and 2 * (2 + 5) = 14 bytes.
  for (const auto& list : lists_) {
    size_t bytes = 0;
    for (const Name& n : list) bytes += sizeof(uint16_t) + n.size;
    put<uint32_t>(out, static_cast<uint32_t>(list.size()));
    put<uint32_t>(out, static_cast<uint32_t>(bytes));
    for (const Name& n : list) {
      put<uint16_t>(out, static_cast<uint16_t>(n.size));
      out.append(nameOf(n));
    }
  }
  uint32_t size = static_cast<uint32_t>(out.size() - start);
  std::memcpy(out.data() + start, &size, sizeof size);
}

// On false, out may be partly filled and size is untouched. On success the views in out point into
// bytes.
bool parseFolderRecord(std::string_view bytes, FolderRecord& out, size_t& size) {
  uint32_t recordSize, pathSize;
  if (bytes.size() < sizeof recordSize) return false;
  std::memcpy(&recordSize, bytes.data(), sizeof recordSize);
  if (recordSize < sizeof recordSize || recordSize > bytes.size()) return false;
  // Bounds the reader to this one record, so a bad length inside it cannot reach into the next.
  RecordReader r(bytes.substr(0, recordSize));
  uint64_t device, inode;
  uint8_t trusted;
  if (!r.get(recordSize) || !r.get(pathSize) || !r.take(pathSize, out.path) || out.path.empty() ||
      out.path[0] != '/' || !r.get(device) || !r.get(inode) || !r.get(out.stamp.modifiedNs) ||
      !r.get(out.stamp.changedNs) || !r.get(trusted) || trusted > 1 || !r.nameList(out.songs) ||
      !r.nameList(out.subfolders) || !r.nameList(out.linkedFolders) || !r.nameList(out.linkedOthers))
    return false;
  std::string_view rest;
  if (r.take(1, rest)) return false;  // bytes the record does not account for
  out.stamp.id = {static_cast<dev_t>(device), static_cast<ino_t>(inode)};
  out.trusted = trusted == 1;
  out.bytes = bytes.substr(0, recordSize);
  size = recordSize;
  return true;
}

SongIndex::~SongIndex() { unmap(); }

void SongIndex::unmap() {
  // Both hold views into the mapping, so they are emptied before it goes.
  records_.clear();
  byPath_.clear();
  if (map_) munmap(const_cast<char*>(map_), mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
}

bool SongIndex::load(const std::string& file) {
  unmap();
  // Without waiting, so a pipe in its place holds nobody up.
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) >= sizeof(Header);
  void* map = usable ? mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)
                     : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) return false;
  map_ = static_cast<const char*>(map);
  mapSize_ = size_t(st.st_size);

  Header h;
  std::memcpy(&h, map_, sizeof h);
  std::string_view payload(map_ + sizeof h, mapSize_ - sizeof h);
  if (std::memcmp(h.magic, Magic, sizeof Magic) != 0 || h.version != Version ||
      h.byteOrder != ByteOrderMark || h.payloadBytes != payload.size() || h.records > payload.size()) {
    unmap();
    return false;
  }
  records_.reserve(h.records);
  uint64_t sum = 0;
  for (size_t at = 0; at < payload.size();) {
    FolderRecord record;
    size_t size;
    if (!parseFolderRecord(payload.substr(at), record, size)) break;
    sum = addToChecksum(sum, record.bytes);
    records_.push_back(record);
    at += size;
    if (at == payload.size() && sum == h.checksum && records_.size() == h.records) {
      byPath_.reserve(records_.size());
      for (uint32_t i = 0; i < records_.size(); ++i) byPath_.emplace(records_[i].path, i);
      return true;
    }
  }
  unmap();
  return false;
}

const FolderRecord* SongIndex::find(std::string_view folder) const {
  auto found = byPath_.find(folder);
  return found == byPath_.end() ? nullptr : &records_[found->second];
}

bool writeSongIndex(const std::string& file, const std::vector<std::string_view>& records) {
  Header h;
  std::memcpy(h.magic, Magic, sizeof Magic);
  h.version = Version;
  h.byteOrder = ByteOrderMark;
  h.records = records.size();
  h.payloadBytes = 0;
  h.checksum = 0;
  for (std::string_view r : records) {
    h.payloadBytes += r.size();
    h.checksum = addToChecksum(h.checksum, r);
  }
  std::vector<std::string_view> pieces;
  pieces.reserve(records.size() + 1);
  pieces.emplace_back(reinterpret_cast<const char*>(&h), sizeof h);
  pieces.insert(pieces.end(), records.begin(), records.end());
  removeStaleTemporaries(file);
  return replaceOwnFile(file, pieces);
}

bool stampCanBeTrusted(const FolderStamp& stamp, int64_t scanNs) {
  if (stamp.modifiedNs == 0 || stamp.changedNs == 0) return false;
  // A change 3 s before the scan gives true, 1 s before gives false; a time after the scan makes
  // the difference negative, so false.
  return scanNs - std::max(stamp.modifiedNs, stamp.changedNs) >= TrustMarginNs;
}

}  // namespace kiv
