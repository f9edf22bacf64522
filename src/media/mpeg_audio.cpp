// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpeg_audio.h"

#include <algorithm>
#include <cstring>

#include "media/media_file.h"

namespace kiv {
namespace {

constexpr int16_t Mpeg1Bitrates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
// MPEG-2 low sampling frequencies, also used for MPEG-2.5.
constexpr int16_t Mpeg2Bitrates[3][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
constexpr int32_t SampleRates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

constexpr uint32_t TagSize = 128;

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool isSyncCandidate(const uint8_t* p) {
  return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) != 0 && (p[2] & 0xF0) != 0x00 &&
         (p[2] & 0xF0) != 0xF0 && (p[2] & 0x0C) != 0x0C;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Bytes the side information takes after the header and before a VBR header.
uint64_t sideInfoSize(const FrameHeader& h) {
  if (h.version == 1) return h.channels == 2 ? 32 : 17;
  return h.channels == 2 ? 17 : 9;
}

// Where the audio ends: an ID3v1 tag at the end is not audio.
uint64_t audioEnd(MediaFile& file) {
  auto tail = file.tail();
  bool tagged = tail.size() == TagSize && std::memcmp(tail.data(), "TAG", 3) == 0;
  return file.size() - (tagged ? TagSize : 0);
}

}  // namespace

bool parseFrameHeader(const uint8_t bytes[4], FrameHeader& header) {
  uint32_t h = bigEndian32(bytes);
  uint32_t layerBits = h >> 17 & 3, bitrateIndex = h >> 12 & 15, rateIndex = h >> 10 & 3;
  if ((h >> 21) != 0x7FF || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return false;
  FrameHeader out;
  out.version = (h >> 20 & 1) ? ((h >> 19 & 1) ? 1 : 2) : 3;
  out.layer = 4 - static_cast<int32_t>(layerBits);
  out.channels = (h >> 6 & 3) == 3 ? 1 : 2;
  int32_t padding = h >> 9 & 1;
  const auto& bitrates = out.version == 1 ? Mpeg1Bitrates : Mpeg2Bitrates;
  out.bitrate = bitrates[out.layer - 1][bitrateIndex];
  out.sampleRate = SampleRates[out.version - 1][rateIndex];
  if (out.bitrate == 0 || out.sampleRate == 0) return false;
  if (out.layer == 1) {
    out.frameLength = (12000 * out.bitrate / out.sampleRate + padding) * 4;
    out.samplesPerFrame = 384;
  } else if (out.version == 1 || out.layer == 2) {
    out.frameLength = 144000 * out.bitrate / out.sampleRate + padding;
    out.samplesPerFrame = 1152;
  } else {
    out.frameLength = 72000 * out.bitrate / out.sampleRate + padding;
    out.samplesPerFrame = 576;
  }
  header = out;
  return true;
}

bool looksLikeMpegAudio(std::span<const uint8_t> b) {
  size_t n = b.size();
  if (n < 4) return false;
  if (std::memcmp(b.data(), "ID3", 3) == 0) return true;
  if (std::memcmp(b.data(), "RIFF", 4) == 0) {
    if (n < 12) return false;
    if (std::memcmp(b.data() + 8, "RMP3", 4) == 0) return true;
    if (std::memcmp(b.data() + 8, "WAVE", 4) != 0) return false;
    if (n < 16 || std::memcmp(b.data() + 12, "fmt ", 4) != 0 || n < 22) return false;
    unsigned formatTag = b[20] | b[21] << 8;
    return formatTag == 0x0055 || formatTag == 0x0050;
  }
  for (size_t i = 0; i + 4 < n; ++i) {
    FrameHeader first, second;
    if (b[i] != 0xFF || !parseFrameHeader(&b[i], first)) continue;
    size_t j = i + static_cast<size_t>(first.frameLength);
    if (j + 4 < n && parseFrameHeader(&b[j], second) && sameStream(first, second)) return true;
  }
  return false;
}

namespace {

// The longest frame (MPEG-2.5 layer II, 160 kbit/s at 8000 Hz) and the next
// header fit into one block, so a block always settles its first candidate.
constexpr size_t SearchBlock = 4096;

// The first frame at or after `from` and before `before` whose header is
// confirmed by the next one; -1 when there is none within MaxSyncSearch.
// Reads the file once, in order, a block at a time.
int64_t findConfirmedFrame(MediaFile& file, uint64_t from, uint64_t before, FrameHeader& first) {
  uint64_t stop = std::min({before, from + MaxSyncSearch, file.size()});
  uint8_t block[SearchBlock];
  auto head = file.head();
  bool inMemory = from < head.size();
  for (uint64_t pos = from; pos < stop; inMemory = false) {
    std::span<const uint8_t> window;
    bool last;
    // What is in memory is searched where it lies, once: a frame it cuts
    // short at its first byte is settled by the block read from there.
    if (inMemory) {
      window = head.subspan(pos);
      last = pos + window.size() >= file.size();
    } else {
      window = {block, file.readAt(pos, block, sizeof block)};
      last = window.size() < sizeof block;
    }
    const uint8_t* b = window.data();
    size_t n = window.size(), limit = std::min<uint64_t>(n, stop - pos), p = 0;
    for (; p < limit; ++p) {
      auto* hit = static_cast<const uint8_t*>(std::memchr(b + p, 0xFF, limit - p));
      if (hit == nullptr) {
        p = limit;
        break;
      }
      p = static_cast<size_t>(hit - b);
      if (n - p < 4) break;
      FrameHeader h, next;
      if (!isSyncCandidate(hit) || !parseFrameHeader(hit, h)) continue;
      size_t j = p + static_cast<size_t>(h.frameLength);
      if (j + 4 > n) {
        if (last) continue;  // the file ends before the next header
        break;               // the next block settles it
      }
      if (parseFrameHeader(b + j, next) && sameStream(h, next)) {
        first = h;
        return static_cast<int64_t>(pos + p);
      }
    }
    if (last) break;
    pos += p;
  }
  return -1;
}

}  // namespace

bool analyseMpeg(MediaFile& file, uint64_t audioStart, MpegStream& stream) {
  stream = MpegStream{};
  FrameHeader first;
  // A cover picture can hold what looks like two frames in a row; a tag
  // whose size is wrong can hide the audio.
  int64_t c = findConfirmedFrame(file, audioStart, UINT64_MAX, first);
  if (c < 0 && audioStart > 0) c = findConfirmedFrame(file, 0, audioStart, first);
  if (c < 0) return false;
  auto start = static_cast<uint64_t>(c);
  stream.header = first;

  uint64_t vbrAt = start + 4 + sideInfoSize(first);
  uint8_t id[4], count[4];
  if (file.readAt(vbrAt, id, 4) < 4) return false;
  bool xing = std::memcmp(id, "Xing", 4) == 0, vbri = std::memcmp(id, "VBRI", 4) == 0;
  uint32_t frames = 0;
  if (xing || vbri) {
    if (file.readAt(vbrAt + (xing ? 8 : 14), count, 4) < 4) return false;
    frames = bigEndian32(count);
  }
  // A VBR header that counts no frames says nothing of the length: it is
  // estimated from the bytes, as for a stream without one.
  if (frames > 0) {
    stream.totalSamples = frames * static_cast<uint32_t>(first.samplesPerFrame);
    if (stream.totalSamples == 0) return false;
    uint32_t seconds = stream.totalSamples / static_cast<uint32_t>(first.sampleRate);
    // A sound shorter than a second has no whole second to divide by.
    uint64_t bitsPerSecond = seconds > 0
                                 ? file.size() * 8 / seconds
                                 : file.size() * 8 * uint64_t(first.sampleRate) / stream.totalSamples;
    stream.header.frameLength = static_cast<int32_t>(file.size() / frames);
    stream.header.bitrate = static_cast<int32_t>((bitsPerSecond + 500) / 1000);
  } else {
    // Only the bytes from the first frame to the end of the audio are frames:
    // a large tag or cover in front must not lengthen the song.
    uint64_t end = audioEnd(file);
    uint64_t audio = end > start ? end - start : 0;
    stream.totalSamples = static_cast<uint32_t>(audio / static_cast<uint64_t>(first.frameLength)) *
                          static_cast<uint32_t>(first.samplesPerFrame);
  }
  return true;
}

}  // namespace kiv
