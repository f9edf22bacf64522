#include "media/id3_tags.h"

#include <climits>
#include <cstring>
#include <vector>

#include "media/embedded_picture.h"
#include "media/tag_text.h"

namespace kiv {
namespace {

constexpr size_t HeaderSize = 10;
constexpr uint8_t FlagUnsynchronised = 0x80;
constexpr uint8_t FlagExtendedHeader = 0x40;
constexpr uint8_t FrameUnsynchronised = 0x02;
constexpr uint8_t FrameDataLength = 0x01;

uint32_t bigEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

uint32_t synchsafe(const uint8_t* p) {
  return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 |
         uint32_t(p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

// Undoes unsynchronisation: every 0x00 that follows a 0xFF was inserted.
std::span<const uint8_t> resynchronise(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (i > 0 && in[i] == 0x00 && in[i - 1] == 0xFF) continue;
    out.push_back(in[i]);
  }
  return out;
}

// strtol's reading of a track text: blanks, a sign, the leading digits.
int32_t trackNumberOf(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

enum class Field { None, Title, Artist, Album, Track, Picture };

Field fieldOf(const uint8_t* id, bool legacy) {
  struct Name {
    const char* id;
    Field field;
  };
  static constexpr Name Modern[] = {{"TIT2", Field::Title}, {"TPE1", Field::Artist},
                                    {"TALB", Field::Album}, {"TRCK", Field::Track},
                                    {"APIC", Field::Picture}};
  static constexpr Name Legacy[] = {{"TT2", Field::Title}, {"TP1", Field::Artist},
                                    {"TAL", Field::Album}, {"TRK", Field::Track},
                                    {"PIC", Field::Picture}};
  for (const Name& n : legacy ? std::span<const Name>(Legacy) : std::span<const Name>(Modern))
    if (std::memcmp(id, n.id, legacy ? 3 : 4) == 0) return n.field;
  return Field::None;
}

void useFrame(Field field, std::span<const uint8_t> data, bool legacy, TrackInfo& info,
              bool fastPictures, const std::string& picturePath) {
  switch (field) {
    case Field::Title:
      decodeTagText(data, info.title);
      break;
    case Field::Artist:
      decodeTagText(data, info.artist);
      break;
    case Field::Album:
      decodeTagText(data, info.album);
      break;
    case Field::Track: {
      std::string text;
      if (!decodeTagText(data, text)) break;
      info.trackNumber = trackNumberOf(text.substr(0, text.find('/')));
      break;
    }
    case Field::Picture:
      if (!picturePath.empty()) extractPicture(data, legacy, fastPictures, picturePath);
      break;
    case Field::None:
      break;
  }
}

// Skips the extended header of a 2.3 or 2.4 tag body.
std::span<const uint8_t> withoutExtendedHeader(std::span<const uint8_t> body, int major) {
  if (body.size() < 4) return {};
  uint64_t skip = major == 3 ? 4 + uint64_t(bigEndian(body.data(), 4)) : synchsafe(body.data());
  if (skip < 4) skip = 4;
  return skip >= body.size() ? std::span<const uint8_t>{} : body.subspan(skip);
}

}  // namespace

uint64_t id3v2TagLength(std::span<const uint8_t> head) {
  if (head.size() < HeaderSize || std::memcmp(head.data(), "ID3", 3) != 0 || head[3] > 4) return 0;
  // The four size bytes are taken whole, as older writers expect.
  return HeaderSize + (uint64_t(head[6]) << 21) + (uint64_t(head[7]) << 14) +
         (uint64_t(head[8]) << 7) + head[9];
}

bool readId3v2(std::span<const uint8_t> tag, TrackInfo& info, bool fastPictures,
               const std::string& picturePath) {
  uint64_t length = id3v2TagLength(tag);
  if (length == 0 || tag.size() < length) return false;
  int major = tag[3];
  uint8_t flags = tag[5];
  if (length < (major >= 3 ? 20u : 16u)) return false;

  std::span<const uint8_t> body = tag.subspan(HeaderSize, length - HeaderSize);
  std::vector<uint8_t> whole, frame;
  if (major <= 3 && (flags & FlagUnsynchronised)) body = resynchronise(body, whole);
  if (major >= 3 && (flags & FlagExtendedHeader)) body = withoutExtendedHeader(body, major);

  bool legacy = major < 3;
  size_t frameHeader = legacy ? 6 : 10;
  size_t pos = 0;
  while (body.size() - pos > frameHeader) {
    const uint8_t* h = body.data() + pos;
    uint32_t size = legacy ? bigEndian(h + 3, 3)
                    : major == 3 ? bigEndian(h + 4, 4) & 0x7FFFFFFF
                                 : synchsafe(h + 4);
    if (size == 0 || size > body.size() - pos - frameHeader) break;
    std::span<const uint8_t> data = body.subspan(pos + frameHeader, size);
    Field field = fieldOf(h, legacy);
    if (major == 4 && field != Field::None) {
      uint8_t format = h[9];
      if (format & FrameDataLength) data = data.subspan(data.size() < 4 ? data.size() : 4);
      if ((flags & FlagUnsynchronised) || (format & FrameUnsynchronised))
        data = resynchronise(data, frame);
    }
    useFrame(field, data, legacy, info, fastPictures, picturePath);
    pos += frameHeader + size;
  }
  return true;
}

bool readId3v1(std::span<const uint8_t> tag, TrackInfo& info) {
  if (tag.size() < 128 || std::memcmp(tag.data(), "TAG", 3) != 0) return false;
  auto field = [&](size_t offset) {
    size_t end = 30;
    while (end > 1 && tag[offset + end - 1] == ' ') --end;
    return utf16ToUtf8(decodeWindows1252(tag.subspan(offset, end), 30));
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
