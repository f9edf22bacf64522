// SPDX-License-Identifier: GPL-3.0-or-later
// A music file opened for reading its metadata. Its first 4 KiB and its last
// 128 bytes are kept in memory once read, so the probe, the frame search and
// the tag reader never fetch those bytes from the disk twice; everything
// else is read where it is needed. A read of up to BlockSize bytes elsewhere
// brings in the BlockSize bytes from where it starts: the walks over atoms,
// pages and metadata blocks read many headers a few bytes apart, and one
// system call for each would cost more than the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kiv {

class MediaFile {
 public:
  static constexpr size_t HeadSize = 4096;
  static constexpr size_t BlockSize = 512;

  MediaFile() = default;
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;
  ~MediaFile() { close(); }

  // 0, or the errno of the failure; anything but a regular file is EINVAL.
  int open(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  uint64_t size() const { return size_; }

  // Copies up to n bytes at offset; returns how many arrived.
  size_t readAt(uint64_t offset, void* dst, size_t n);

  // The first min(HeadSize, size) bytes, fewer only after a read error.
  std::span<const uint8_t> head();

  // The last min(128, size) bytes.
  std::span<const uint8_t> tail();

 private:
  size_t readFromDisk(uint64_t offset, uint8_t* dst, size_t n);

  int fd_ = -1;
  uint64_t size_ = 0;
  std::array<uint8_t, HeadSize> head_;
  size_t headSize_ = 0;
  bool headRead_ = false;
  std::vector<uint8_t> tail_;
  bool tailRead_ = false;
  std::array<uint8_t, BlockSize> block_;
  uint64_t blockStart_ = 0;
  size_t blockSize_ = 0;
};

}  // namespace kiv
