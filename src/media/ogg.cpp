// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ogg.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "media/embedded_picture.h"
#include "media/flac.h"
#include "media/media_file.h"
#include "media/vorbis_comment.h"

namespace kiv {
namespace {

// Measures an Ogg file and reads its tags by stepping from page header to page header. OggPackets
// joins the segments of one stream into packets, passing over pages with another serial, and
// serves them as a byte source to the comment and FLAC block readers. parseOgg identifies the
// codec from the first packet, takes the length from the last granule position, searched backwards
// from the end of the file, and the bitrate from where the audio starts. readOggTags walks the
// headers again with the serial parseOgg stored, so parseOgg has to succeed first.
constexpr size_t PageHeaderSize = 27;
// Far more than headers with large pictures take; a walk ends there.
constexpr int MaxPages = 4096;
// The last page lies within the last 64 KiB of an intact file; a damaged
// end is searched back this far for an intact page.
constexpr uint64_t MaxTailSearch = 256 << 10;
constexpr size_t TailBlock = 8 << 10;
// Opus granule positions count at 48 kHz whatever the rate of the original recording.
constexpr uint32_t OpusRate = 48000;
// Bounds the FLAC header walk when no count is given, and the tag loop in readOggTags.
constexpr int MaxFlacHeaders = 1024;

uint64_t le64(const uint8_t* p) { return uint64_t(readLe32(p)) | uint64_t(readLe32(p + 4)) << 32; }

// The granule position of the page at pos when it is an intact page of the
// stream that holds one; false otherwise.
bool pageGranule(MediaFile& file, uint64_t pos, uint32_t serial, uint64_t& granule) {
  uint8_t h[PageHeaderSize], lacing[255];
  if (file.readAt(pos, h, PageHeaderSize) != PageHeaderSize || std::memcmp(h, "OggS", 4) != 0 ||
      h[4] != 0 || readLe32(h + 14) != serial)
    return false;
  size_t n = h[26];
  if (file.readAt(pos + PageHeaderSize, lacing, n) != n) return false;
  uint64_t body = 0;
  for (size_t i = 0; i < n; ++i) body += lacing[i];
  granule = le64(h + 6);
  // A granule of all ones means that no packet ends on the page. A page whose body runs past the
  // end of the file is refused too, so a cut last page gives way to the one before it.
  return granule != ~uint64_t(0) && pos + PageHeaderSize + n + body <= file.size();
}

// The granule position of the last intact page of the stream; 0 without one.
uint64_t lastGranule(MediaFile& file, uint32_t serial) {
  uint64_t size = file.size(), stop = size > MaxTailSearch ? size - MaxTailSearch : 0;
  uint8_t block[TailBlock + 3];
  for (uint64_t end = size; end > stop;) {
    // In a file of 20000 bytes the first block is 11808 to 20000, and the second starts at 3616
    // and reads 8195 bytes, three of them from the first.
    uint64_t start = std::max(stop, end > TailBlock ? end - TailBlock : 0);
    // Three bytes of the block after overlap, so a marker across the seam is seen.
    size_t n = file.readAt(start, block,
                           static_cast<size_t>(std::min<uint64_t>(end - start + 3, size - start)));
    // Going backwards makes the first match the last page. The start value is one past the last
    // place where four bytes fit, as i is lowered before use: with n = 10, i runs from 6 to 0.
    for (size_t i = n >= 4 ? n - 4 + 1 : 0; i-- > 0;) {
      uint64_t granule;
      if (std::memcmp(block + i, "OggS", 4) == 0 && pageGranule(file, start + i, serial, granule))
        return granule;
    }
    end = start;
  }
  return 0;
}

// The minimum lengths cover the fixed offsets that parseOgg reads from the packet afterwards.
OggCodec codecOf(const uint8_t* p, size_t n) {
  if (n >= 30 && std::memcmp(p, "\x01vorbis", 7) == 0) return OggCodec::Vorbis;
  if (n >= 19 && std::memcmp(p, "OpusHead", 8) == 0) return OggCodec::Opus;
  // 13 bytes of marker, version, header count and "fLaC" come first, then a 4-byte block header,
  // so the stream info starts at 17.
  if (n >= 13 + 4 + StreamInfoSize &&
      std::memcmp(p,
                  "\x7F"
                  "FLAC",
                  5) == 0 &&
      std::memcmp(p + 9, "fLaC", 4) == 0)
    return OggCodec::Flac;
  return OggCodec::None;
}

// Steps over the header packets after the first; the position is then at
// the first audio packet, or nowhere for a file without audio.
bool skipHeaders(OggPackets& packets, OggCodec codec, uint32_t flacHeaders) {
  // The caller stands in the first header packet. Vorbis has two more before the audio and so
  // takes three steps; Opus has one more and takes two.
  switch (codec) {
    case OggCodec::Vorbis: return packets.nextPacket() && packets.nextPacket() && packets.nextPacket();
    case OggCodec::Opus: return packets.nextPacket() && packets.nextPacket();
    default: break;
  }
  // FLAC: the count, or when it is not given, up to the block marked last.
  for (uint32_t i = 0; i < (flacHeaders != 0 ? flacHeaders : MaxFlacHeaders); ++i) {
    uint8_t type;
    if (!packets.nextPacket() || !packets.read(&type, 1)) return false;
    // The top bit of a block's first byte marks the last metadata block.
    if (flacHeaders == 0 && (type & 0x80)) break;
  }
  return packets.nextPacket();
}

}  // namespace

bool OggPackets::loadPage() {
  // pages_ counts over the object's whole life and includes pages of other streams, so a walk
  // stays bounded even if the wanted serial never comes.
  while (++pages_ <= MaxPages) {
    uint8_t h[PageHeaderSize];
    if (file_.readAt(nextPage_, h, PageHeaderSize) != PageHeaderSize || std::memcmp(h, "OggS", 4) != 0 ||
        h[4] != 0)
      return false;
    int n = h[26];
    if (file_.readAt(nextPage_ + PageHeaderSize, lacing_, n) != size_t(n)) return false;
    uint64_t body = 0;
    for (int i = 0; i < n; ++i) body += lacing_[i];
    page_ = nextPage_;
    data_ = nextPage_ + PageHeaderSize + n;
    nextPage_ = data_ + body;
    // A page without segments has to be skipped, as there would be no lacing value for segment_ 0
    // to refer to.
    if (n == 0 || readLe32(h + 14) != serial_) continue;
    segments_ = n;
    segment_ = 0;
    left_ = lacing_[0];
    return true;
  }
  return false;
}

bool OggPackets::nextSegment() {
  if (++segment_ >= segments_) return loadPage();
  left_ = lacing_[segment_];
  return true;
}

// The first call only loads a page, as no packet is open yet. Later calls drop the unread rest of
// the current one: a lacing value of 255 means the packet goes on, a smaller one ends it. A packet
// of 600 bytes is laced 255, 255, 90, and one of 510 bytes 255, 255, 0.
bool OggPackets::nextPacket() {
  if (!started_) {
    started_ = true;
    if (!loadPage()) return false;
  } else {
    for (;;) {
      data_ += left_;
      left_ = 0;
      if (lacing_[segment_] < 255) break;
      if (!nextSegment()) return false;
    }
    if (!nextSegment()) return false;
  }
  // Set only when a packet starts, so it stays on the starting page while the packet runs on over
  // later ones.
  packetPage_ = page_;
  return true;
}

// Serves read and skip; with a null dst the position moves without touching the file. It never
// runs into the next packet: when the current one ends before n bytes it returns false, and what
// was consumed stays consumed.
bool OggPackets::advance(uint8_t* dst, uint64_t n) {
  while (n > 0) {
    if (left_ == 0) {
      if (!started_ || lacing_[segment_] < 255 || !nextSegment()) return false;
      // The new segment can be empty, so left_ is tested again before any bytes are taken.
      continue;
    }
    uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(n, left_));
    if (dst != nullptr) {
      if (file_.readAt(data_, dst, step) != step) return false;
      dst += step;
    }
    data_ += step;
    left_ -= step;
    n -= step;
  }
  return true;
}

bool parseOgg(MediaFile& file, OggCodec& codec, ContainerStream& out) {
  out = ContainerStream{};
  codec = OggCodec::None;
  auto head = file.head();
  if (head.size() < PageHeaderSize || std::memcmp(head.data(), "OggS", 4) != 0) return false;
  uint32_t serial = readLe32(head.data() + 14);
  OggPackets packets(file, 0, serial);
  uint8_t id[13 + 4 + StreamInfoSize] = {};
  if (!packets.nextPacket()) return false;
  // Read byte by byte, as a longer read fails on a packet that ends early without telling how much
  // came. An Opus header of 19 bytes leaves got at 19.
  size_t got = 0;
  while (got < sizeof id && packets.read(id + got, 1)) ++got;
  codec = codecOf(id, got);
  uint32_t flacHeaders = 0;
  switch (codec) {
    case OggCodec::Vorbis:
      out.header.channels = id[11];
      out.header.sampleRate = static_cast<int32_t>(std::min<uint32_t>(readLe32(id + 12), INT32_MAX));
      break;
    case OggCodec::Opus:
      out.header.channels = id[9];
      out.header.sampleRate = OpusRate;
      break;
    case OggCodec::Flac:
      // Zero means the number of header packets is not given; skipHeaders then looks for the block
      // marked last.
      flacHeaders = uint32_t(id[7]) << 8 | id[8];
      if (!parseStreamInfo(std::span<const uint8_t, StreamInfoSize>(id + 17, StreamInfoSize), out.header,
                           out.totalSamples))
        codec = OggCodec::None;
      break;
    case OggCodec::None: break;
  }
  if (codec == OggCodec::None || out.header.sampleRate <= 0 || out.header.channels == 0) {
    codec = OggCodec::None;
    return false;
  }
  out.serial = serial;
  uint64_t granule = lastGranule(file, serial);
  if (codec == OggCodec::Opus) {
    // The granule includes the samples a decoder drops at the start: 480312 with a pre-skip of 312
    // leaves 480000, which is 10 seconds.
    uint64_t preSkip = uint64_t(id[10]) | uint64_t(id[11]) << 8;
    out.totalSamples = granule > preSkip ? granule - preSkip : 0;
  } else if (out.totalSamples == 0) {
    out.totalSamples = granule;
  }
  // Bytes before the page where the first audio packet starts are left out, so large comments or
  // pictures do not raise the bitrate. If no audio packet is reached, the bitrate keeps its
  // default and the parse still succeeds.
  if (skipHeaders(packets, codec, flacHeaders))
    out.header.bitrate =
        averageBitrate(file.size() - packets.packetPage(), out.totalSamples, out.header.sampleRate);
  return true;
}

bool readOggTags(MediaFile& file, OggCodec codec, const ContainerStream& stream, TrackInfo& info,
                 const std::string& picturePath) {
  PictureChoice pictures;
  PictureChoice* wanted = picturePath.empty() ? nullptr : &pictures;
  OggPackets packets(file, 0, stream.serial);
  bool found = false;
  uint8_t magic[8];
  // The second packet is the comment header, or for FLAC the first metadata block after the stream
  // info.
  if (packets.nextPacket() && packets.nextPacket()) {
    if (codec == OggCodec::Vorbis) {
      found = packets.read(magic, 7) && std::memcmp(magic, "\x03vorbis", 7) == 0 &&
              readVorbisComments(packets, info, wanted);
    } else if (codec == OggCodec::Opus) {
      found = packets.read(magic, 8) && std::memcmp(magic, "OpusTags", 8) == 0 &&
              readVorbisComments(packets, info, wanted);
    } else {
      // One metadata block a packet, the last one flagged.
      for (int blocks = 0; blocks < MaxFlacHeaders; ++blocks) {
        uint8_t h[4];
        // Block 0 is the packet already reached above, so stepping on first would lose it.
        if (blocks > 0 && !packets.nextPacket()) break;
        if (!packets.read(h, 4)) break;
        uint32_t length = uint32_t(h[1]) << 16 | uint32_t(h[2]) << 8 | h[3];
        if (length > file.size()) break;
        uint8_t type = h[0] & 0x7F;
        // Once something was found, further comment blocks are passed over, while other block
        // types are still handed on for their pictures.
        if (type != BlockVorbisComment || !found)
          found |= useFlacBlock(type, length, packets, info, wanted);
        if (h[0] & 0x80) break;
      }
    }
  }
  // Done whether or not comments were found; the result depends on found alone.
  if (wanted != nullptr) writePicture(pictures.image(), picturePath);
  return found;
}

}  // namespace kiv
