// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes read forwards from a stretch of a music file, with what is not
// wanted stepped over instead of read: a metadata block lying in one piece
// or a packet spread over pages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/media_file.h"

namespace kiv {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // False, with the position left anywhere, when fewer than n bytes are left.
  virtual bool read(uint8_t* dst, size_t n) = 0;
  virtual bool skip(uint64_t n) = 0;
};

// [pos, end) of the file, end cut to the file's size.
class FileRange : public ByteSource {
 public:
  FileRange(MediaFile& file, uint64_t pos, uint64_t end)
      : file_(file), pos_(pos), end_(std::min(end, file.size())) {}

  bool read(uint8_t* dst, size_t n) override {
    if (n == 0) return true;
    if (!fits(n) || file_.readAt(pos_, dst, n) != n) return false;
    pos_ += n;
    return true;
  }
  bool skip(uint64_t n) override {
    if (!fits(n)) return false;
    pos_ += n;
    return true;
  }
  uint64_t left() const { return pos_ < end_ ? end_ - pos_ : 0; }

 private:
  bool fits(uint64_t n) const { return n <= left(); }

  MediaFile& file_;
  uint64_t pos_;
  uint64_t end_;
};

// Appends n bytes read from `in`, the buffer growing only as they arrive,
// so a length a file claims is never allocated before its bytes are there.
inline bool readGrowing(ByteSource& in, std::vector<uint8_t>& out, uint64_t n) {
  constexpr uint64_t Chunk = 64 << 10;
  while (n > 0) {
    size_t step = static_cast<size_t>(std::min(n, Chunk)), at = out.size();
    out.resize(at + step);
    if (!in.read(out.data() + at, step)) return false;
    n -= step;
  }
  return true;
}

inline uint32_t readBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint32_t readLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace kiv
