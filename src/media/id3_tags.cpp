// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/id3_tags.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/code_page.h"
#include "media/embedded_picture.h"
#include "media/media_file.h"
#include "media/tag_text.h"

namespace kiv {
namespace {

constexpr size_t HeaderSize = 10;
constexpr uint8_t FlagUnsynchronised = 0x80;
constexpr uint8_t FlagExtendedHeader = 0x40;
constexpr uint8_t FrameUnsynchronised = 0x02;
constexpr uint8_t FrameDataLength = 0x01;
// More than the longest text a field holds takes, even unsynchronised.
constexpr size_t MaxTextFrameBytes = 2048;
// A picture (or a tag unsynchronised as a whole) beyond this is not read.
constexpr uint64_t MaxHeldBytes = 32 << 20;

uint32_t bigEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

uint32_t synchsafe(const uint8_t* p) {
  return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 |
         (p[3] & 0x7F);
}

// Undoes unsynchronisation where the bytes lie: every 0x00 that follows a
// 0xFF was inserted. Returns the length that is left.
size_t resynchronise(std::span<uint8_t> bytes) {
  size_t out = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && bytes[i] == 0x00 && bytes[i - 1] == 0xFF) continue;
    bytes[out++] = bytes[i];
  }
  return out;
}

enum class Field { None, Title, Artist, Album, Track, Picture };

Field fieldOf(const uint8_t* id, bool legacy) {
  struct Name {
    const char* id;
    Field field;
  };
  static constexpr Name Modern[] = {{"TIT2", Field::Title},
                                    {"TPE1", Field::Artist},
                                    {"TALB", Field::Album},
                                    {"TRCK", Field::Track},
                                    {"APIC", Field::Picture}};
  static constexpr Name Legacy[] = {{"TT2", Field::Title},
                                    {"TP1", Field::Artist},
                                    {"TAL", Field::Album},
                                    {"TRK", Field::Track},
                                    {"PIC", Field::Picture}};
  for (const Name& n : legacy ? std::span<const Name>(Legacy) : std::span<const Name>(Modern))
    if (std::memcmp(id, n.id, legacy ? 3 : 4) == 0) return n.field;
  return Field::None;
}

void useFrame(Field field, std::span<const uint8_t> data, bool legacy, TrackInfo& info,
              bool fastPictures, const std::string& picturePath, uint32_t codePage) {
  switch (field) {
    case Field::Title: decodeTagText(data, info.title, codePage); break;
    case Field::Artist: decodeTagText(data, info.artist, codePage); break;
    case Field::Album: decodeTagText(data, info.album, codePage); break;
    case Field::Track: {
      std::string text;
      if (!decodeTagText(data, text, codePage)) break;
      info.trackNumber = trackNumberOf(text);
      break;
    }
    case Field::Picture:
      if (!picturePath.empty()) extractPicture(data, legacy, fastPictures, picturePath);
      break;
    case Field::None: break;
  }
}

// The tag body (the tag without its header), read where it lies in the
// file; a version 2.2 or 2.3 tag unsynchronised as a whole cannot be walked
// in place and is undone into memory first.
class TagBody {
 public:
  TagBody(MediaFile& file, uint64_t size) : file_(&file), size_(size) {}

  bool loadResynchronised() {
    held_.resize(static_cast<size_t>(std::min<uint64_t>(size_, MaxHeldBytes)));
    if (file_->readAt(HeaderSize, held_.data(), held_.size()) != held_.size()) return false;
    held_.resize(resynchronise(held_));
    size_ = held_.size();
    file_ = nullptr;
    return true;
  }

  uint64_t size() const { return size_; }

  bool read(uint64_t pos, uint8_t* dst, size_t n) const {
    if (pos > size_ || n > size_ - pos) return false;
    if (file_ != nullptr) return file_->readAt(HeaderSize + pos, dst, n) == n;
    std::memcpy(dst, held_.data() + pos, n);
    return true;
  }

 private:
  MediaFile* file_;
  uint64_t size_;
  std::vector<uint8_t> held_;
};

bool isFrameIdChar(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Does a 2.3 or 2.4 frame, or the padding behind the frames, start at pos?
bool startsFrameOrPadding(const TagBody& body, uint64_t pos) {
  uint8_t id[4];
  if (body.read(pos, id, 1) && id[0] == 0) return true;
  return body.read(pos, id, 4) && isFrameIdChar(id[0]) && isFrameIdChar(id[1]) && isFrameIdChar(id[2]) &&
         isFrameIdChar(id[3]);
}

bool isFrameBoundary(const TagBody& body, uint64_t pos) {
  return pos == body.size() || startsFrameOrPadding(body, pos);
}

// Where the frames of a 2.3 or 2.4 body start. Some writers set the
// extended-header flag without writing one: a size that is not plausible
// means the frames start at once.
uint64_t framesStart(const TagBody& body, int major, uint8_t flags) {
  uint8_t s[4];
  if (major < 3 || !(flags & FlagExtendedHeader) || !body.read(0, s, 4)) return 0;
  uint64_t skip;
  if (major == 4) {
    if ((s[0] | s[1] | s[2] | s[3]) & 0x80) return 0;
    skip = synchsafe(s);
  } else {
    skip = 4 + uint64_t(bigEndian(s, 4));  // the size leaves itself out
  }
  bool plausible =
      skip >= (major == 4 ? 6u : 10u) && skip < body.size() && startsFrameOrPadding(body, skip);
  return plausible ? skip : 0;
}

}  // namespace

uint64_t id3v2TagLength(std::span<const uint8_t> head) {
  if (head.size() < HeaderSize || std::memcmp(head.data(), "ID3", 3) != 0 || head[3] > 4) return 0;
  // The four size bytes are taken whole, as older writers expect.
  return HeaderSize + (uint64_t(head[6]) << 21) + (uint64_t(head[7]) << 14) + (uint64_t(head[8]) << 7) +
         head[9];
}

bool readId3v2(MediaFile& file, TrackInfo& info, bool fastPictures, const std::string& picturePath,
               uint32_t codePage) {
  auto head = file.head();
  uint64_t length = id3v2TagLength(head);
  if (length == 0 || length > file.size()) return false;
  int major = head[3];
  uint8_t flags = head[5];
  if (length < (major >= 3 ? 20u : 16u)) return false;

  TagBody body(file, length - HeaderSize);
  if (major <= 3 && (flags & FlagUnsynchronised) && !body.loadResynchronised()) return false;

  bool legacy = major < 3;
  size_t frameHeader = legacy ? 6 : 10;
  // Some 2.4 writers store plain frame sizes; the first size that reads
  // differently both ways tells which kind the tag has.
  bool plainSizes = major == 3, sizesKnown = major != 4;
  std::vector<uint8_t> data;
  for (uint64_t pos = framesStart(body, major, flags); body.size() - pos > frameHeader;) {
    uint8_t h[10];
    if (!body.read(pos, h, frameHeader)) break;
    uint32_t size;
    if (legacy) {
      size = bigEndian(h + 3, 3);
    } else {
      uint32_t plain = bigEndian(h + 4, 4) & (major == 3 ? 0x7FFFFFFF : 0xFFFFFFFF);
      uint32_t safe = synchsafe(h + 4);
      if (!sizesKnown && plain != safe) {
        sizesKnown = true;
        plainSizes = !isFrameBoundary(body, pos + frameHeader + safe) &&
                     isFrameBoundary(body, pos + frameHeader + plain);
      }
      size = plainSizes ? plain : safe;
    }
    if (size == 0 || size > body.size() - pos - frameHeader) break;
    Field field = fieldOf(h, legacy);
    bool wanted =
        field == Field::Picture ? !picturePath.empty() && size <= MaxHeldBytes : field != Field::None;
    if (wanted) {
      // Text beyond what the fields hold is never read.
      data.resize(field == Field::Picture ? size : std::min<size_t>(size, MaxTextFrameBytes));
      if (!body.read(pos + frameHeader, data.data(), data.size())) break;
      std::span<uint8_t> bytes = data;
      if (major == 4) {
        uint8_t format = h[9];
        if (format & FrameDataLength) bytes = bytes.subspan(bytes.size() < 4 ? bytes.size() : 4);
        if ((flags & FlagUnsynchronised) || (format & FrameUnsynchronised))
          bytes = bytes.first(resynchronise(bytes));
      }
      useFrame(field, bytes, legacy, info, fastPictures, picturePath, codePage);
    }
    pos += frameHeader + size;
  }
  return true;
}

bool readId3v1(std::span<const uint8_t> tag, TrackInfo& info, uint32_t codePage) {
  if (tag.size() < 128 || std::memcmp(tag.data(), "TAG", 3) != 0) return false;
  auto field = [&](size_t offset) {
    size_t end = 30;
    while (end > 1 && tag[offset + end - 1] == ' ') --end;
    return utf16ToUtf8(decodeCodePage(tag.subspan(offset, end), 30, codePage));
  };
  info.title = field(3);
  info.artist = field(33);
  info.album = field(63);
  int32_t year = 0;
  for (size_t i = 93; i < 97 && tag[i] >= '0' && tag[i] <= '9'; ++i) year = year * 10 + (tag[i] - '0');
  info.year = year;
  if (tag[125] == 0) info.trackNumber = tag[126];
  return true;
}

}  // namespace kiv
