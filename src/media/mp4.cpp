// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp4.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "media/byte_source.h"
#include "media/embedded_picture.h"
#include "media/media_file.h"
#include "media/picture_block.h"
#include "media/tag_text.h"

namespace kiv {
namespace {

// Real files have a few atoms at each level; a walk stops after this many.
constexpr int MaxAtoms = 4096;
// More than the longest text a field holds takes.
constexpr size_t MaxTextBytes = 2048;

// An atom is kept as file offsets only: body is the first byte after its header and end is one
// past its last byte. So end - body is the payload length, and end is also where the next sibling
// starts.
struct Atom {
  char type[4] = {};
  uint64_t body = 0;
  uint64_t end = 0;

  bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

uint64_t be64(const uint8_t* p) { return uint64_t(readBe32(p)) << 32 | readBe32(p + 4); }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// The atom at pos inside a parent ending at `end`; size 0 runs to `end`.
// One claiming more than is left is cut to `end`: in a cut file the atoms
// around the cut end early, and what is left of them is still read.
bool readAtom(MediaFile& file, uint64_t pos, uint64_t end, Atom& atom) {
  uint8_t h[16];
  // Testing pos >= end first keeps the unsigned end - pos from wrapping, and it is also how a walk
  // ends at the parent's end.
  if (pos >= end || end - pos < 8 || file.readAt(pos, h, 8) != 8) return false;
  uint64_t size = readBe32(h), header = 8;
  // Size 1 says the real size follows the type as 64 bits, which makes the header 16 bytes long.
  if (size == 1) {
    if (end - pos < 16 || file.readAt(pos + 8, h + 8, 8) != 8) return false;
    size = be64(h + 8);
    header = 16;
  } else if (size == 0) {
    size = end - pos;
  }
  // The size is cut as a length, before pos is added, so a huge 64-bit value cannot wrap. At pos
  // 1000 in a parent ending at 3000, a size of 5000 becomes 2000 and the atom ends at 3000.
  size = std::min(size, end - pos);
  // A size smaller than its own header would put end before body. Refusing it also means every
  // atom read moves a walk at least 8 bytes forward.
  if (size < header) return false;
  std::memcpy(atom.type, h + 4, 4);
  atom.body = pos + header;
  atom.end = pos + size;
  return true;
}

// The first atom named `name` among those from `from` to `end`.
bool findChild(MediaFile& file, uint64_t from, uint64_t end, const char* name, Atom& found) {
  // The walk uses its own atom and sets `found` only on a match, so findPath can pass the parent
  // itself as the result.
  Atom atom;
  for (int i = 0; i < MaxAtoms && readAtom(file, from, end, atom); ++i) {
    if (atom.is(name)) {
      found = atom;
      return true;
    }
    from = atom.end;
  }
  return false;
}

// Descends in place: atom goes in as the parent and comes out as the last one named. On failure it
// stays at the deepest atom reached, so a caller that still needs the parent passes a copy.
bool findPath(MediaFile& file, Atom& atom, std::initializer_list<const char*> path) {
  for (const char* name : path)
    if (!findChild(file, atom.body, atom.end, name, atom)) return false;
  return true;
}

// Zero means not found. parseMp4 fills in a missing timescale or rate from elsewhere and refuses a
// track without channels.
struct SoundTrack {
  uint64_t timescale = 0;
  // Counted in units of the timescale, not in samples.
  uint64_t duration = 0;
  int32_t channels = 0;
  uint32_t sampleRate = 0;
};

// Channels and rate of the first sample entry; ALAC keeps its true rate in
// its own configuration atom, as the entry's 16-bit field cannot hold 192 kHz.
void readSampleEntry(MediaFile& file, const Atom& stsd, SoundTrack& track) {
  Atom entry;
  uint8_t b[28];
  // The 8 bytes skipped are the version, flags and entry count in front of the first entry; 28
  // bytes are the fixed part of a sound entry.
  if (!readAtom(file, stsd.body + 8, stsd.end, entry) || entry.end - entry.body < 28 ||
      file.readAt(entry.body, b, 28) != 28)
    return;
  uint16_t version = be16(b + 8);
  track.channels = be16(b + 16);
  // The rate is 16.16 fixed point, and only its whole part is taken.
  track.sampleRate = be16(b + 24);
  // A version 1 entry has 16 more bytes before its child atoms, 28 + 16 = 44. For other versions
  // the children start at the entry's end, so the search below finds nothing.
  uint64_t children = entry.body + (version == 1 ? 44 : version == 0 ? 28 : entry.end - entry.body);
  Atom config;
  uint8_t c[28];
  // The configuration atom has the same name as the entry around it. Its own 4 bytes of version
  // and flags come first, so the channel count at 9 is read at 13 and the rate at 20 is read at
  // 24.
  if (entry.is("alac") && findChild(file, children, entry.end, "alac", config) &&
      config.end - config.body >= 28 && file.readAt(config.body, c, 28) == 28) {
    track.channels = c[13];
    track.sampleRate = readBe32(c + 24);
  }
}

// Timescale and duration of a movie or media header.
bool readTimes(MediaFile& file, const Atom& header, uint64_t& timescale, uint64_t& duration) {
  uint8_t b[32];
  bool v1 = file.readAt(header.body, b, 1) == 1 && b[0] == 1;
  // Version 1 stores two dates and the duration in 64 bits, so the timescale is at 4 + 8 + 8 = 20
  // and the fields end at 32. With 32-bit fields it is at 4 + 4 + 4 = 12 and they end at 20.
  size_t need = v1 ? 32 : 20;
  if (header.end - header.body < need || file.readAt(header.body, b, need) != need) return false;
  timescale = readBe32(b + (v1 ? 20 : 12));
  duration = v1 ? be64(b + 24) : readBe32(b + 16);
  return timescale != 0;
}

bool readSoundTrack(MediaFile& file, const Atom& trak, SoundTrack& track) {
  // The track is written only once the handler proves to be "soun", and from there the result is
  // true even if the times or the entry cannot be read. parseMp4 can therefore pass one SoundTrack
  // to each trak in turn.
  Atom mdia = trak, handler, mdhd, stsd;
  uint8_t kind[4];
  if (!findPath(file, mdia, {"mdia"}) || !findChild(file, mdia.body, mdia.end, "hdlr", handler) ||
      file.readAt(handler.body + 8, kind, 4) != 4 || std::memcmp(kind, "soun", 4) != 0)
    return false;
  if (findChild(file, mdia.body, mdia.end, "mdhd", mdhd))
    readTimes(file, mdhd, track.timescale, track.duration);
  stsd = mdia;
  if (findPath(file, stsd, {"minf", "stbl", "stsd"})) readSampleEntry(file, stsd, track);
  return true;
}

// What the item's first data atom holds after its type and locale.
bool itemData(MediaFile& file, const Atom& item, uint64_t& start, uint64_t& length) {
  Atom data;
  // The check for 8 bytes keeps the length below from wrapping; a data atom of just those 8 gives
  // length 0 and still counts.
  if (!findChild(file, item.body, item.end, "data", data) || data.end - data.body < 8) return false;
  start = data.body + 8;
  length = data.end - start;
  return true;
}

// The whole length is allocated before reading, so callers must bound it first. A short read
// shrinks the result to the bytes that came.
std::vector<uint8_t> readBytes(MediaFile& file, uint64_t start, uint64_t length) {
  if (length == 0) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  bytes.resize(file.readAt(start, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace

bool looksLikeMp4(std::span<const uint8_t> head) {
  return head.size() >= 8 && std::memcmp(head.data() + 4, "ftyp", 4) == 0;
}

bool parseMp4(MediaFile& file, ContainerStream& out) {
  // Reset here and filled only after the last check, so a failed parse leaves default values.
  out = ContainerStream{};
  if (!looksLikeMp4(file.head())) return false;
  Atom atom, moov;
  bool haveMoov = false;
  uint64_t audioBytes = 0, pos = 0;
  for (int i = 0; i < MaxAtoms && readAtom(file, pos, file.size(), atom); ++i) {
    // The first moov counts, but the walk goes on, as the audio atoms summed for the bitrate may
    // come after it.
    if (atom.is("moov") && !haveMoov) {
      moov = atom;
      haveMoov = true;
    } else if (atom.is("mdat")) {
      audioBytes += atom.end - atom.body;
    }
    pos = atom.end;
  }
  if (!haveMoov) return false;
  SoundTrack track;
  Atom trak;
  bool found = false;
  for (uint64_t from = moov.body; !found && findChild(file, from, moov.end, "trak", trak);
       from = trak.end)
    found = readSoundTrack(file, trak, track);
  if (!found) return false;
  // The media header gave no timescale, so both values are taken from the movie header; they must
  // come from the same header, as the duration is counted in its timescale.
  if (track.timescale == 0) {
    Atom mvhd;
    if (findChild(file, moov.body, moov.end, "mvhd", mvhd))
      readTimes(file, mvhd, track.timescale, track.duration);
  }
  if (track.sampleRate == 0) track.sampleRate = static_cast<uint32_t>(track.timescale);
  // The header's rate is signed, so a larger value would turn negative in the cast below.
  if (track.sampleRate == 0 || track.sampleRate > INT32_MAX || track.channels == 0) return false;
  out.header.channels = track.channels;
  out.header.sampleRate = static_cast<int32_t>(track.sampleRate);
  // The product needs 128 bits, as the duration alone can fill 64. A duration of 90000 at
  // timescale 600 is 150 seconds, or 6615000 samples at 44100 Hz.
  if (track.timescale != 0)
    out.totalSamples = static_cast<uint64_t>(static_cast<unsigned __int128>(track.duration) *
                                             track.sampleRate / track.timescale);
  out.header.bitrate = averageBitrate(audioBytes, out.totalSamples, out.header.sampleRate);
  out.tagsStart = moov.body;
  out.tagsEnd = moov.end;
  return true;
}

bool readMp4Tags(MediaFile& file, const ContainerStream& stream, TrackInfo& info,
                 const std::string& picturePath) {
  Atom meta, ilst;
  // These bounds are all findPath uses, so the search starts inside the movie atom that parseMp4
  // found.
  meta.body = stream.tagsStart;
  meta.end = stream.tagsEnd;
  if (!findPath(file, meta, {"udta", "meta"})) return false;
  // A full atom (version and flags first) in the iTunes layout, a plain one
  // in some older writers'.
  uint8_t v[4];
  uint64_t children = meta.body;
  // In the plain layout these four bytes are the first child's size, such as 00 00 00 21, and the
  // children start right here. Four zero bytes are taken as version and flags and stepped over.
  if (file.readAt(meta.body, v, 4) == 4 && readBe32(v) == 0) children += 4;
  if (!findChild(file, children, meta.end, "ilst", ilst)) return false;
  Atom item;
  // Without a path the picture counts as done, so no cover bytes are read.
  bool pictureDone = picturePath.empty();
  uint64_t pos = ilst.body, start, length;
  // The step to item.end is in the loop header so that `continue` also moves on.
  for (int i = 0; i < MaxAtoms && readAtom(file, pos, ilst.end, item); ++i, pos = item.end) {
    if (!itemData(file, item, start, length)) continue;
    if (item.is("covr")) {
      // A cover that is too large is passed over, not cut, and one that writePicture refuses
      // leaves the way open for a later covr item.
      if (!pictureDone && length <= MaxPictureBytes)
        pictureDone = writePicture(readBytes(file, start, length), picturePath);
      continue;
    }
    // The names are split after \xA9 where the next letter is a hex digit, which the escape would
    // otherwise swallow; the n of "nam" is none.
    std::string* text = item.is("\xA9nam") ? &info.title
                        : item.is(
                              "\xA9"
                              "ART")
                            ? &info.artist
                        : item.is(
                              "\xA9"
                              "alb")
                            ? &info.album
                            : nullptr;
    if (text != nullptr) {
      *text = utf8Field(readBytes(file, start, std::min<uint64_t>(length, MaxTextBytes)));
    } else if (item.is("\xA9"
                       "day")) {
      // Four bytes are enough for the year: "2014-05-01" is read as "2014".
      std::vector<uint8_t> day = readBytes(file, start, std::min<uint64_t>(length, 4));
      info.year = yearOf(std::string_view(reinterpret_cast<const char*>(day.data()), day.size()));
    } else if (item.is("trkn") && length >= 4) {
      // The track number is the second 16-bit value: 00 00 00 07 gives 7.
      std::vector<uint8_t> number = readBytes(file, start, 4);
      if (number.size() == 4) info.trackNumber = be16(number.data() + 2);
    }
  }
  // True because the list exists, even if no item in it was used.
  return true;
}

}  // namespace kiv
