// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_reader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>

namespace kiv {

// Lists a folder's entries through an open handle and identifies folders by device, inode and
// times rather than by path. The constructor opens the folder, next() steps through it, and
// isFolder() speaks of the entry where next() last stopped. PseudoFileSystems notes its device and
// inode numbers once, when made, and compares later folders with those.
FolderReader::FolderReader(int atFd, const std::string& path) {
  int fd = openat(atFd, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && !(dir_ = fdopendir(fd))) close(fd);
  if (!dir_) openError_ = errno;
}

FolderReader::~FolderReader() {
  if (dir_) closedir(dir_);
}

bool FolderReader::next() {
  if (!dir_) return false;
  // readdir returns null both at the end and on an error; only errno tells them apart, and readdir
  // leaves it alone at the end.
  errno = 0;
  while (const dirent* entry = readdir(dir_)) {
    const char* n = entry->d_name;
    // Only the exact names "." and ".." are skipped; ".cache" and "..a" are still returned.
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    // A view into the directory stream's own entry, valid only until the next readdir or closedir,
    // so a caller that keeps the name must copy it.
    name_ = n;
    type_ = entry->d_type;
    return true;
  }
  readFailed_ = errno != 0;
  name_ = {};
  return false;
}

bool FolderReader::isFolder() {
  if (type_ == DT_DIR) return true;
  if (type_ != DT_UNKNOWN && type_ != DT_LNK) return false;
  struct stat st;
  // name_ points into the dirent and ends with its NUL.
  if (fstatat(dirfd(dir_), name_.data(), &st, 0) != 0) return false;
  return S_ISDIR(st.st_mode);
}

namespace {

// Both times become whole nanoseconds, so that two changes within one second still differ where
// the file system records them.
FolderStamp stampFromStat(const struct stat& st) {
  return {{st.st_dev, st.st_ino},
          int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

}  // namespace

bool FolderReader::stamp(FolderStamp& out) const {
  struct stat st;
  if (!dir_ || fstat(dirfd(dir_), &st) != 0) return false;
  out = stampFromStat(st);
  return true;
}

bool folderStampOf(int atFd, const std::string& path, FolderStamp& out) {
  struct stat st;
  if (fstatat(atFd, path.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode)) return false;
  out = stampFromStat(st);
  return true;
}

bool isFolderAt(int atFd, const std::string& path) {
  struct stat st;
  return fstatat(atFd, path.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// O_PATH needs no read permission on the folder, but the handle serves only for lookups such as
// openat and fstatat, not for listing.
FolderHandle::FolderHandle(int atFd, const std::string& path)
    : fd_(openat(atFd, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) close(fd_);
}

bool isPseudoFileSystem(std::string_view path) {
  return path == "/proc" || path == "/sys" || path == "/dev" || path == "/run";
}

PseudoFileSystems::PseudoFileSystems() {
  struct stat root;
  bool haveRoot = stat("/", &root) == 0;
  for (std::string_view path : {"/proc", "/sys", "/dev", "/run"}) {
    struct stat st;
    if (stat(path.data(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    // Noted even without a mount of its own, so the folder itself is still matched.
    folders_.push_back({st.st_dev, st.st_ino});
    // Only a file system of its own: without one the device is the root's.
    bool ownMount = haveRoot && st.st_dev != root.st_dev;
    if (ownMount && (path == "/proc" || path == "/sys")) devices_.push_back(st.st_dev);
  }
}

bool PseudoFileSystems::contains(const FolderIdentity& folder) const {
  for (const FolderIdentity& f : folders_)
    if (f == folder) return true;
  for (dev_t d : devices_)
    if (d == folder.device) return true;
  return false;
}

}  // namespace kiv
