// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/folder_cache.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/utf16.h"
#include "media/embedded_picture.h"
#include "platform/files.h"

namespace kiv {
namespace {

// Far above any real album (a 10,000-song folder needs under 3 MiB); a
// larger file under the name is not ours and is not read into memory.
constexpr off_t MaxCacheFileBytes = 8 << 20;

void putText(std::string& out, const std::string& utf8) {
  std::u16string text = toUtf16(utf8);
  cutUtf16(text, MaxCacheTextUnits);
  out.push_back(static_cast<char>(2 * (text.size() + 1)));
  for (char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  out.append(2, '\0');
}

// Reads the bytes one at a time from the front; every take fails cleanly at
// the end rather than reading past it.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes, size_t from = 0) : bytes_(bytes), pos_(from) {}
  size_t position() const { return pos_; }

  bool byte(uint8_t& value) {
    if (pos_ >= bytes_.size()) return false;
    value = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }

  bool bigEndian32(uint32_t& value) {
    if (bytes_.size() - pos_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }

  // A length byte and that many bytes of UTF-16LE, ended by its length:
  // a terminator, when there is one, ends it early; an odd last byte is
  // dropped. False when the bytes run out first.
  bool text(std::string& utf8) {
    uint8_t length;
    if (!byte(length) || bytes_.size() - pos_ < length) return false;
    std::u16string text(length / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes_[pos_ + 2 * i]) |
                                      static_cast<uint8_t>(bytes_[pos_ + 2 * i + 1]) << 8);
    pos_ += length;
    text.resize(std::min(text.find(u'\0'), text.size()));
    utf8 = toUtf8(text);
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_;
};

bool trackListEntry(Cursor& in, TrackRow& row) {
  uint8_t number;
  return in.byte(number) && in.text(row.title) && in.bigEndian32(row.seconds);
}

bool readCacheFile(const std::string& path, std::string& bytes) {
  struct stat st {};
  std::string why;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxCacheFileBytes &&
         readRegularFile(path, bytes, why) == FileRead::Read;
}

// A cache file is written only where none could be read, so what a killed
// writer left beside it goes at the next write. It lives in the music
// folder, readable as the folder's other files are.
bool writeCacheFile(const std::string& path, const std::string& bytes) {
  if (pictureTargetRefusal(path) != nullptr) return false;
  removeStaleTemporaries(path);
  return replaceFile(path, bytes, FileAccess::Shared);
}

}  // namespace

std::string encodeFolderNameCache(const FolderNames& names) {
  std::string out;
  putText(out, names.album);
  putText(out, names.artist);
  return out;
}

void decodeFolderNameCache(std::string_view bytes, FolderNames& names) {
  Cursor in(bytes);
  names = {};
  if (!in.text(names.album))
    names.album.clear();
  else if (!in.text(names.artist))
    names.artist.clear();
}

std::string encodeTrackListCache(const std::vector<TrackRow>& rows) {
  std::string out(1, static_cast<char>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    out.push_back(static_cast<char>(i + 1));
    putText(out, rows[i].title);
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<char>(rows[i].seconds >> shift));
  }
  return out;
}

void decodeTrackListCache(std::string_view bytes, std::vector<TrackRow>& rows) {
  rows.clear();
  for (uint32_t start : trackListCacheEntries(bytes)) rows.push_back(trackListCacheEntry(bytes, start));
}

std::vector<uint32_t> trackListCacheEntries(std::string_view bytes) {
  std::vector<uint32_t> starts;
  Cursor in(bytes);
  uint8_t count;
  if (!in.byte(count)) return starts;
  // Read to the end, not to the count: the count byte wraps above 255 songs.
  // A cut or damaged file gives the whole entries before the damage.
  for (;;) {
    const size_t start = in.position();
    TrackRow row;
    if (!trackListEntry(in, row)) return starts;
    starts.push_back(static_cast<uint32_t>(start));
  }
}

TrackRow trackListCacheEntry(std::string_view bytes, uint32_t start) {
  Cursor in(bytes, start);
  TrackRow row;
  if (!trackListEntry(in, row)) row = {};
  return row;
}

bool readFolderNameCache(const std::string& path, FolderNames& names) {
  std::string bytes;
  if (!readCacheFile(path, bytes)) return false;
  decodeFolderNameCache(bytes, names);
  return true;
}

bool writeFolderNameCache(const std::string& path, const FolderNames& names) {
  return writeCacheFile(path, encodeFolderNameCache(names));
}

bool readTrackListCache(const std::string& path, std::vector<TrackRow>& rows) {
  std::string bytes;
  if (!readCacheFile(path, bytes)) return false;
  decodeTrackListCache(bytes, rows);
  return true;
}

bool readTrackListCacheBytes(const std::string& path, std::string& bytes) {
  return readCacheFile(path, bytes);
}

bool writeTrackListCache(const std::string& path, const std::vector<TrackRow>& rows) {
  return writeCacheFile(path, encodeTrackListCache(rows));
}

}  // namespace kiv
