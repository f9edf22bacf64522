// SPDX-License-Identifier: GPL-3.0-or-later
// Byte-level builders for small FLAC, Ogg and MP4 files: just the
// structures the reader walks, with audio of zeros or none at all.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "media/media_fixtures.h"

namespace kiv::test {

inline Bytes be16(uint32_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline Bytes be64(uint64_t v) { return be32(uint32_t(v >> 32)) + be32(uint32_t(v)); }
inline Bytes le64(uint64_t v) { return le32(uint32_t(v)) + le32(uint32_t(v >> 32)); }

// The comment list: vendor, count, then each "NAME=value".
inline Bytes vorbisComments(const std::vector<std::string>& fields) {
  Bytes out = le32(4) + bytesOf("test") + le32(uint32_t(fields.size()));
  for (const std::string& f : fields) out += le32(uint32_t(f.size())) + bytesOf(f);
  return out;
}

// A picture block body of `type` holding `image`.
inline Bytes pictureBlock(uint32_t type, const Bytes& image) {
  return be32(type) + be32(10) + bytesOf("image/jpeg") + be32(0) + Bytes(16, 0) +
         be32(uint32_t(image.size())) + image;
}

inline std::string base64(const Bytes& b) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < b.size(); i += 3) {
    size_t n = std::min<size_t>(3, b.size() - i);
    uint32_t v = uint32_t(b[i]) << 16 | (n > 1 ? b[i + 1] << 8 : 0) | (n > 2 ? b[i + 2] : 0);
    out += digits[v >> 18 & 63];
    out += digits[v >> 12 & 63];
    out += n > 1 ? digits[v >> 6 & 63] : '=';
    out += n > 2 ? digits[v & 63] : '=';
  }
  return out;
}

struct FlacBlock {
  uint8_t type;
  Bytes body;
};

// 44.1 kHz stereo of `samples`, its blocks after the stream information,
// then `audio` bytes.
inline Bytes flacFile(uint64_t samples, const std::vector<FlacBlock>& blocks, size_t audio = 64) {
  Bytes info = be16(4096) + be16(4096) + Bytes(6, 0);
  uint64_t packed = uint64_t(44100) << 44 | uint64_t(1) << 41 | uint64_t(15) << 36 | samples;
  info += be64(packed) + Bytes(16, 0);
  auto header = [](uint8_t type, bool last, size_t n) {
    return Bytes{uint8_t(type | (last ? 0x80 : 0)), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  };
  Bytes out = bytesOf("fLaC") + header(0, blocks.empty(), info.size()) + info;
  for (size_t i = 0; i < blocks.size(); ++i)
    out += header(blocks[i].type, i + 1 == blocks.size(), blocks[i].body.size()) + blocks[i].body;
  return out + Bytes(audio, 0);
}

// An Ogg stream: each packet laced over pages of at most `pageBody` bytes,
// the first packet alone on the first page, and a last page at `granule`.
inline Bytes oggFile(const std::vector<Bytes>& packets, uint64_t granule, size_t pageBody = 65025,
                     uint32_t serial = 0x1234) {
  Bytes out;
  uint32_t sequence = 0;
  auto page = [&](const Bytes& body, const Bytes& lacing, uint8_t flags, uint64_t position) {
    out += bytesOf("OggS") + Bytes{0, flags} + le64(position) + le32(serial) + le32(sequence++) +
           le32(0) + Bytes{uint8_t(lacing.size())} + lacing + body;
  };
  auto lace = [&](const std::vector<Bytes>& group, uint8_t flags, uint64_t position) {
    std::vector<std::pair<uint8_t, Bytes>> segments;
    for (const Bytes& packet : group) {
      size_t at = 0;
      do {
        size_t n = std::min<size_t>(packet.size() - at, 255);
        segments.push_back({uint8_t(n), Bytes(packet.begin() + at, packet.begin() + at + n)});
        at += n;
        if (n == 255 && at == packet.size()) segments.push_back({0, {}});
      } while (at < packet.size());
    }
    Bytes body, lacing;
    bool continued = false;
    for (const auto& [length, bytes] : segments) {
      if (lacing.size() == 255 || (!lacing.empty() && body.size() + length > pageBody)) {
        page(body, lacing, uint8_t(flags | (continued ? 1 : 0)), ~uint64_t(0));
        continued = lacing.back() == 255;
        flags = 0;
        body.clear();
        lacing.clear();
      }
      lacing.push_back(length);
      body += bytes;
    }
    page(body, lacing, uint8_t(flags | (continued ? 1 : 0)), position);
  };
  lace({packets.front()}, 2, 0);
  lace(std::vector<Bytes>(packets.begin() + 1, packets.end()), 0, 0);
  lace({Bytes(40, 0)}, 4, granule);
  return out;
}

inline Bytes opusHead(int channels, uint16_t preSkip) {
  return bytesOf("OpusHead") + Bytes{1, uint8_t(channels)} + le16(preSkip) + le32(44100) +
         Bytes{0, 0, 0};
}
inline Bytes opusTags(const std::vector<std::string>& fields) {
  return bytesOf("OpusTags") + vorbisComments(fields);
}

inline Bytes atom(const std::string& type, const Bytes& body) {
  return be32(uint32_t(body.size() + 8)) + bytesOf(type) + body;
}
inline Bytes dataAtom(uint32_t kind, const Bytes& payload) {
  return atom("data", be32(kind) + be32(0) + payload);
}

// An AAC MP4 at 44.1 kHz, stereo, of `samples` (timescale the sample rate),
// its item list `items` (ilst children), the movie before or after `audio`
// bytes of media data.
inline Bytes mp4File(uint32_t samples, const Bytes& items, bool moovFirst, size_t audio = 100) {
  Bytes entry = Bytes(6, 0) + be16(1) + Bytes(8, 0) + be16(2) + be16(16) + be32(0) + be32(44100u << 16);
  Bytes stsd = atom("stsd", be32(0) + be32(1) + atom("mp4a", entry));
  Bytes mdhd = atom("mdhd", be32(0) + be32(0) + be32(0) + be32(44100) + be32(samples) + be32(0));
  Bytes hdlr = atom("hdlr", be32(0) + be32(0) + bytesOf("soun") + Bytes(12, 0) + Bytes{0});
  Bytes trak = atom("trak", atom("mdia", mdhd + hdlr + atom("minf", atom("stbl", stsd))));
  Bytes udta = atom("udta", atom("meta", be32(0) + atom("hdlr", Bytes(25, 0)) + atom("ilst", items)));
  Bytes moov = atom("moov", trak + udta);
  Bytes ftyp = atom("ftyp", bytesOf("M4A ") + be32(0) + bytesOf("M4A isom"));
  Bytes mdat = atom("mdat", Bytes(audio, 0));
  return moovFirst ? ftyp + moov + mdat : ftyp + mdat + moov;
}

}  // namespace kiv::test
