// A music file opened for reading its metadata. The beginning of the file
// (at least the first 4 KiB, and the whole ID3v2 tag once asked for) and its
// last 128 bytes are kept in memory, so the probe, the frame search and the
// tag reader never fetch the same bytes from the disk twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kiv {

class MediaFile {
 public:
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

  // The first min(n, size) bytes, fewer only after a read error.
  std::span<const uint8_t> head(uint64_t n);

  // The last min(128, size) bytes.
  std::span<const uint8_t> tail();

  // What is already in memory from offset on, without reading anything.
  std::span<const uint8_t> cachedFrom(uint64_t offset) const {
    return offset < headSize_ ? std::span<const uint8_t>(head_.get() + offset, headSize_ - offset)
                              : std::span<const uint8_t>();
  }

 private:
  size_t readFromDisk(uint64_t offset, uint8_t* dst, size_t n);

  int fd_ = -1;
  uint64_t size_ = 0;
  // Bytes 0 .. headSize_ of the file; not a vector, so growing it before a
  // read does not first clear what the read overwrites.
  std::unique_ptr<uint8_t[]> head_;
  size_t headSize_ = 0;
  size_t headCapacity_ = 0;
  std::vector<uint8_t> tail_;
  bool tailRead_ = false;
};

}  // namespace kiv
