// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wave_format.h"

#include <algorithm>
#include <cstring>

#include "media/media_file.h"

namespace kiv {
namespace {

// Reads a WAVE header in one forward walk: the RIFF mark, the "fmt " chunk, an optional "fact"
// chunk right after it, then the first data chunk that is not empty. parseWave checks the format's
// size before the helpers see it, and they rely on at least 16 bytes when they read fixed offsets.
// The format then decides how samples are counted and which target format is given. The output is
// complete only when parseWave returns true, as a late failure leaves some of it filled.
enum : uint16_t {
  FormatPcm = 0x0001,
  FormatAdpcm = 0x0002,
  FormatFloat = 0x0003,
  FormatALaw = 0x0006,
  FormatMuLaw = 0x0007,
  FormatImaAdpcm = 0x0011,
  FormatExtensible = 0xFFFE,
};

constexpr uint32_t MaxBlockAlign = 4096;
constexpr size_t MinFormatSize = 16;
// The sub-format GUID of an extensible format after its first two bytes.
constexpr uint8_t SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void putLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void putLe32(uint8_t* p, uint32_t v) {
  putLe16(p, v);
  putLe16(p + 2, v >> 16);
}

// PCM and float (plain or extensible) are counted in whole blocks; 0 when
// the format is none of them.
uint16_t linearFormat(const std::vector<uint8_t>& fmt) {
  uint16_t tag = le16(fmt.data());
  if (tag == FormatPcm || tag == FormatFloat) return tag;
  // An extensible format is 16 basic bytes, a two-byte extension size and 22 bytes of extension,
  // 40 in all. The sub-format starts at 24, and its first two bytes are an ordinary format tag.
  if (tag != FormatExtensible || fmt.size() < 40 || le16(fmt.data() + 16) < 22) return 0;
  uint16_t sub = le16(fmt.data() + 24);
  bool known = (sub == FormatPcm || sub == FormatFloat) &&
               std::memcmp(fmt.data() + 26, SubFormatTail, sizeof SubFormatTail) == 0;
  return known ? sub : 0;
}

bool accepted(const std::vector<uint8_t>& fmt) {
  switch (le16(fmt.data())) {
    case FormatAdpcm:
    case FormatALaw:
    case FormatMuLaw:
    case FormatImaAdpcm: return true;
    default: return linearFormat(fmt) != 0;
  }
}

// 16-bit PCM with the source's channels and sample rate.
std::array<uint8_t, 18> pcmTarget(const std::vector<uint8_t>& fmt) {
  // The last two bytes stay zero: the extension size, as PCM has no extension.
  std::array<uint8_t, 18> t{};
  uint32_t channels = le16(fmt.data() + 2), rate = le32(fmt.data() + 4);
  putLe16(&t[0], FormatPcm);
  putLe16(&t[2], channels);
  putLe32(&t[4], rate);
  // Two bytes for each channel's sample: 44100 Hz stereo gives 176400 bytes a second.
  putLe32(&t[8], rate * channels * 2);
  putLe16(&t[12], channels * 2);
  putLe16(&t[14], 16);
  return t;
}

// A position in the file read forwards, as the chunk walk needs it.
struct Cursor {
  MediaFile& file;
  uint64_t pos = 0;

  bool read(void* dst, size_t n) {
    // A short read still moves the position by what was got.
    size_t got = file.readAt(pos, dst, n);
    pos += got;
    return got == n;
  }
  bool read32(uint32_t& v) {
    uint8_t b[4];
    if (!read(b, 4)) return false;
    v = le32(b);
    return true;
  }
};

// Slides a four-byte window one byte at a time until it reads "data".
bool seekDataId(Cursor& in, uint8_t window[4]) {
  uint8_t block[512];
  while (std::memcmp(window, "data", 4) != 0) {
    size_t got = in.file.readAt(in.pos, block, sizeof block);
    if (got == 0) return false;
    size_t i = 0;
    while (i < got && std::memcmp(window, "data", 4) != 0) {
      // The window outlives each block, so an id split between two reads is still found.
      std::memmove(window, window + 1, 3);
      window[3] = block[i++];
    }
    // Only the bytes that went through the window count, not the whole block read, so the position
    // ends just after "data".
    in.pos += i;
  }
  return true;
}

}  // namespace

bool parseWave(MediaFile& file, WaveStream& out) {
  out = WaveStream{};
  Cursor in{file};
  uint8_t id[4];
  uint32_t size = 0;
  if (!in.read(id, 4) || std::memcmp(id, "RIFF", 4) != 0) return false;
  // Steps over the RIFF size; lengths are checked against the file itself.
  in.pos += 4;
  if (!in.read(id, 4) || std::memcmp(id, "WAVE", 4) != 0) return false;

  if (!in.read(id, 4)) return false;
  while (std::memcmp(id, "fmt ", 4) != 0) {
    if (!in.read32(size)) return false;
    in.pos += size;
    if (!in.read(id, 4)) return false;
  }
  // The size is held against the rest of the file before the buffer is made, so a damaged one
  // cannot ask for gigabytes.
  if (!in.read32(size) || size < MinFormatSize || size > file.size() - in.pos) return false;
  std::vector<uint8_t> fmt(size);
  if (!in.read(fmt.data(), size)) return false;
  if (le16(fmt.data() + 12) > MaxBlockAlign || !accepted(fmt)) return false;
  uint16_t formatTag = le16(fmt.data());
  uint32_t channels = le16(fmt.data() + 2), rate = le32(fmt.data() + 4);
  uint32_t avgBytes = le32(fmt.data() + 8), bits = le16(fmt.data() + 14);
  if (rate == 0) return false;

  uint32_t factSamples = 0;
  // From here id is also the window seekDataId starts from, so it must hold the last four bytes
  // read.
  if (!in.read(id, 4)) return false;
  if (std::memcmp(id, "fact", 4) == 0) {
    if (!in.read32(size) || size != 4 || !in.read32(factSamples) || !in.read(id, 4)) return false;
  }
  for (;;) {
    if (!seekDataId(in, id)) return false;
    if (!in.read32(size)) return false;
    if (size != 0) break;
    // The window still reads "data" after an empty chunk, and without clearing it the search would
    // stop at once without moving.
    std::memset(id, 0, sizeof id);
  }
  out.dataStart = in.pos;
  uint64_t rest = file.size() > in.pos ? file.size() - in.pos : 0;
  // The cast loses nothing, since rest is below the 32-bit size whenever it is chosen.
  out.dataLength = size > rest ? static_cast<uint32_t>(rest) : size;

  if (linearFormat(fmt) != 0) {
    // Float and extensible data are whole blocks just like PCM.
    uint32_t blockSize = bits * channels / 8;
    if (blockSize == 0) return false;
    // With 16 bits and two channels a block is 4 bytes, so 176400 bytes are 44100 samples.
    out.totalSamples = out.dataLength / blockSize;
  } else if (factSamples != 0) {
    out.totalSamples = factSamples;
  } else {
    if (avgBytes == 0) return false;
    // An estimate in whole seconds: 100000 bytes at 11025 a second count as 9 seconds, times the
    // sample rate.
    out.totalSamples = out.dataLength / avgBytes * rate;
  }
  if (formatTag == FormatPcm) {
    // A 16-byte chunk leaves the last two bytes zero from the reset above.
    std::memcpy(out.targetFormat.data(), fmt.data(), std::min<size_t>(fmt.size(), 18));
  } else {
    out.targetFormat = pcmTarget(fmt);
  }
  out.header.channels = le16(out.targetFormat.data() + 2);
  out.header.sampleRate = static_cast<int32_t>(le32(out.targetFormat.data() + 4));
  // Widened before multiplying, since eight times a large byte rate would overflow 32 bits. 176400
  // bytes a second gives 1411.
  out.header.bitrate = static_cast<int32_t>(uint64_t(avgBytes) * 8 / 1000);
  // Moved last, because the steps above still read fmt.
  out.sourceFormat = std::move(fmt);
  return true;
}

}  // namespace kiv
