#include "media/mpeg_audio.h"

#include <cstring>
#include <string_view>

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
  return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && (p[1] & 0x06) != 0 &&
         (p[2] & 0xF0) != 0x00 && (p[2] & 0xF0) != 0xF0 && (p[2] & 0x0C) != 0x0C;
}

bool sameStream(const FrameHeader& a, const FrameHeader& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

bool headerAt(MediaFile& file, uint64_t offset, FrameHeader& header, bool& shortRead) {
  uint8_t bytes[4];
  shortRead = file.readAt(offset, bytes, 4) < 4;
  return !shortRead && parseFrameHeader(bytes, header);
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
  if ((h >> 21) != 0x7FF || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3)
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

// The first candidate among positions p, p + 4 <= bytes.size(), or npos.
size_t firstCandidate(std::span<const uint8_t> bytes) {
  const uint8_t* b = bytes.data();
  size_t n = bytes.size();
  for (size_t p = 0; p + 4 <= n; ++p) {
    auto* hit = static_cast<const uint8_t*>(std::memchr(b + p, 0xFF, n - 3 - p));
    if (hit == nullptr) break;
    p = static_cast<size_t>(hit - b);
    if (isSyncCandidate(hit)) return p;
  }
  return std::string_view::npos;
}

}  // namespace

int64_t findFrameSync(MediaFile& file, uint64_t from) {
  // What is in memory already is searched where it lies.
  auto cached = file.cachedFrom(from);
  if (size_t p = firstCandidate(cached); p != std::string_view::npos)
    return static_cast<int64_t>(from + p);
  if (cached.size() >= 3) from += cached.size() - 3;

  uint8_t buf[512];
  uint64_t bufStart = from;
  size_t n = file.readAt(from, buf, sizeof buf);
  for (;;) {
    if (size_t p = firstCandidate({buf, n}); p != std::string_view::npos)
      return static_cast<int64_t>(bufStart + p);
    // A header may straddle two blocks: carry the last three bytes over.
    size_t keep = n < 3 ? n : 3;
    std::memmove(buf, buf + n - keep, keep);
    bufStart += n - keep;
    size_t got = file.readAt(bufStart + keep, buf + keep, sizeof buf - keep);
    if (got == 0) return -1;
    n = keep + got;
  }
}

bool analyseMpeg(MediaFile& file, MpegStream& stream) {
  stream = MpegStream{};
  int64_t c = findFrameSync(file, 0);
  FrameHeader first;
  for (;;) {
    if (c < 0) return false;
    bool shortRead = false;
    auto at = static_cast<uint64_t>(c);
    if (headerAt(file, at, first, shortRead)) {
      FrameHeader second;
      if (headerAt(file, at + static_cast<uint64_t>(first.frameLength), second, shortRead) &&
          sameStream(first, second))
        break;
    }
    if (shortRead) return false;
    c = findFrameSync(file, at + 1);
  }
  auto start = static_cast<uint64_t>(c);
  stream.header = first;

  uint64_t vbrAt = start + 4 + sideInfoSize(first);
  uint8_t id[4], count[4];
  if (file.readAt(vbrAt, id, 4) < 4) return false;
  bool xing = std::memcmp(id, "Xing", 4) == 0, vbri = std::memcmp(id, "VBRI", 4) == 0;
  if (xing || vbri) {
    if (file.readAt(vbrAt + (xing ? 8 : 14), count, 4) < 4) return false;
    uint32_t frames = bigEndian32(count);
    if (frames == 0) return false;
    stream.totalSamples = frames * static_cast<uint32_t>(first.samplesPerFrame);
    uint32_t seconds = stream.totalSamples / static_cast<uint32_t>(first.sampleRate);
    if (seconds == 0) return false;
    stream.header.frameLength = static_cast<int32_t>(file.size() / frames);
    stream.header.bitrate = static_cast<int32_t>((file.size() * 8 / seconds + 500) / 1000);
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
