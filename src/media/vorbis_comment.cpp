// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/vorbis_comment.h"

#include <string>
#include <string_view>

#include "media/tag_text.h"

namespace kiv {
namespace {

// More than the longest text a field holds takes.
constexpr size_t MaxTextBytes = 2048;
// Enough of a field to hold the longest name this reader looks for.
constexpr size_t NameBytes = 24;

enum class Field { None, Title, Artist, Album, Date, Track, Picture, CoverArt };

bool sameName(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
    if (c != upper[i]) return false;
  }
  return true;
}

Field fieldOf(std::string_view name) {
  struct Name {
    std::string_view name;
    Field field;
  };
  static constexpr Name Names[] = {{"TITLE", Field::Title},
                                   {"ARTIST", Field::Artist},
                                   {"ALBUM", Field::Album},
                                   {"DATE", Field::Date},
                                   {"TRACKNUMBER", Field::Track},
                                   {"COVERART", Field::CoverArt},
                                   {"METADATA_BLOCK_PICTURE", Field::Picture}};
  for (const Name& n : Names)
    if (sameName(name, n.name)) return n.field;
  return Field::None;
}

void usePicture(Field field, const std::vector<uint8_t>& value, PictureChoice& pictures) {
  std::vector<uint8_t> bytes =
      decodeBase64(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
  if (field == Field::CoverArt) {
    pictures.offer(FrontCover + 1, bytes);  // says nothing of what it shows
    return;
  }
  uint32_t type;
  std::span<const uint8_t> image;
  if (parsePictureBlock(bytes, type, image)) pictures.offer(type, image);
}

}  // namespace

bool readVorbisComments(ByteSource& in, TrackInfo& info, PictureChoice* pictures) {
  uint8_t n[4];
  if (!in.read(n, 4) || !in.skip(readLe32(n)) || !in.read(n, 4)) return false;
  uint32_t count = readLe32(n);
  bool seen[8] = {};
  std::vector<uint8_t> value;
  // Once every field has its first value and no picture is wanted, the
  // rest (in a file with a cover, mostly the cover) is not walked.
  auto done = [&] {
    return seen[int(Field::Title)] && seen[int(Field::Artist)] && seen[int(Field::Album)] &&
           seen[int(Field::Date)] && seen[int(Field::Track)] &&
           (pictures == nullptr || pictures->settled());
  };
  for (uint32_t i = 0; i < count && !done(); ++i) {
    if (!in.read(n, 4)) break;
    uint32_t length = readLe32(n);
    char head[NameBytes];
    size_t got = std::min<size_t>(length, NameBytes);
    if (!in.read(reinterpret_cast<uint8_t*>(head), got)) break;
    std::string_view start(head, got);
    size_t equals = start.find('=');
    Field field = equals == std::string_view::npos ? Field::None : fieldOf(start.substr(0, equals));
    bool picture = field == Field::Picture || field == Field::CoverArt;
    if (picture && (pictures == nullptr || pictures->settled() || length > MaxPictureBytes))
      field = Field::None;
    if (field == Field::None || (!picture && seen[int(field)])) {
      if (!in.skip(length - got)) break;
      continue;
    }
    seen[int(field)] = true;
    // The value: what came with the name, then the rest up to what is used.
    size_t wanted = picture ? length : std::min<size_t>(length, equals + 1 + MaxTextBytes);
    value.assign(head + equals + 1, head + got);
    if (!readGrowing(in, value, wanted - got) || !in.skip(length - wanted)) break;
    std::string_view text(reinterpret_cast<const char*>(value.data()), value.size());
    switch (field) {
      case Field::Title: info.title = utf8Field(value); break;
      case Field::Artist: info.artist = utf8Field(value); break;
      case Field::Album: info.album = utf8Field(value); break;
      case Field::Date: info.year = yearOf(text); break;
      case Field::Track: info.trackNumber = trackNumberOf(text); break;
      default: usePicture(field, value, *pictures); break;
    }
  }
  return true;
}

}  // namespace kiv
