// SPDX-License-Identifier: GPL-3.0-or-later
// A 64 KiB file system of its own that a test can fill to the last byte.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace kiv::test {

class FullDisk {
 public:
  FullDisk() { mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0; }
  ~FullDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Mounting needs root (as in CI); elsewhere the tests skip.
  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  // Takes every free byte, down to the last page.
  void fill() {
    int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
  }
  void makeRoom() { ::unlink(filler().c_str()); }

 private:
  std::string filler() const { return dir_ / ".filler"; }
  TempDir dir_;
  bool mounted_ = false;
};

#define KIV_NEED_FULL_DISK(disk) \
  if (!(disk).mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here"

}  // namespace kiv::test
