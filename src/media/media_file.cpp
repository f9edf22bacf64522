// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kiv {
namespace {

// Serves byte ranges of a regular file from three buffers, the head, the tail and one movable
// block, and reads the disk with pread for the rest. The head and tail buffers answer readAt only
// after head() or tail() has filled them. Ranges are cut at the size taken at open, and close
// marks every buffer empty so that no bytes of one file are served for the next.
constexpr size_t TailSize = 128;

}  // namespace

int MediaFile::open(const std::string& path) {
  close();
  // O_NONBLOCK: a FIFO given as a song must not hang the reader.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st;
  int error = fstat(fd, &st) != 0    ? errno
              : S_ISDIR(st.st_mode)  ? EISDIR
              : !S_ISREG(st.st_mode) ? EINVAL
                                     : 0;
  // The close above left fd_ at -1, so a failed open leaves the object closed.
  if (error != 0) {
    ::close(fd);
    return error;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return 0;
}

void MediaFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  headSize_ = 0;
  headRead_ = false;
  tail_.clear();
  tailRead_ = false;
  blockSize_ = 0;
}

size_t MediaFile::readFromDisk(uint64_t offset, uint8_t* dst, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t got = pread(fd_, dst + done, n - done, static_cast<off_t>(offset + done));
    // An interrupted read is repeated; end of file or an error shows only as a short count.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

std::span<const uint8_t> MediaFile::head() {
  if (fd_ < 0) return {};
  if (!headRead_) {
    headSize_ = readFromDisk(0, head_.data(), static_cast<size_t>(std::min<uint64_t>(HeadSize, size_)));
    headRead_ = true;
  }
  return {head_.data(), headSize_};
}

std::span<const uint8_t> MediaFile::tail() {
  if (fd_ < 0) return {};
  if (!tailRead_) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(TailSize, size_));
    tail_.resize(n);
    // tailRead_ is still false, so readAt cannot answer from the buffer being filled.
    tail_.resize(readAt(size_ - n, tail_.data(), n));
    tailRead_ = true;
  }
  return tail_;
}

size_t MediaFile::readAt(uint64_t offset, void* dst, size_t n) {
  if (fd_ < 0 || offset >= size_) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
  auto* out = static_cast<uint8_t*>(dst);
  if (offset + n <= headSize_) {
    std::memcpy(out, head_.data() + offset, n);
    return n;
  }
  uint64_t tailStart = size_ - tail_.size();
  if (tailRead_ && offset >= tailStart && tail_.size() == std::min<uint64_t>(TailSize, size_)) {
    std::memcpy(out, tail_.data() + (offset - tailStart), n);
    return n;
  }
  if (n > BlockSize) return readFromDisk(offset, out, n);
  // After a 4-byte read at 5000 the block holds 5000 to 5511: 10 bytes at 5100 come from it, but
  // 10 at 5508 need 518 > 512 and load a new block.
  bool inBlock = offset >= blockStart_ && offset - blockStart_ + n <= blockSize_;
  if (!inBlock) {
    blockStart_ = offset;
    blockSize_ = readFromDisk(offset, block_.data(),
                              static_cast<size_t>(std::min<uint64_t>(BlockSize, size_ - offset)));
    n = std::min(n, blockSize_);
  }
  std::memcpy(out, block_.data() + (offset - blockStart_), n);
  return n;
}

}  // namespace kiv
