// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one folder's entries. Directories are told from the entry's type;
// stat is asked only when the type is unknown or a symbolic link, so a
// link to a folder counts as a folder and a dangling one as nothing.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FolderIdentity&) const = default;
};

// What tells that a folder's entries may have changed: which folder it is,
// and its modification and change times (an entry added, removed or
// renamed; its permissions changed).
struct FolderStamp {
  FolderIdentity id;
  int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const FolderStamp&) const = default;
};

// The stamp of the folder at path (relative to the folder handle atFd,
// or AT_FDCWD), links followed; false when it is none.
bool folderStampOf(int atFd, const std::string& path, FolderStamp& out);
inline bool folderStampOf(const std::string& path, FolderStamp& out) {
  return folderStampOf(AT_FDCWD, path, out);
}
// Whether path (links followed) is a folder.
bool isFolderAt(int atFd, const std::string& path);

// A folder held open only to name what lies in it, so that the walk looks
// up one name per folder instead of the whole path. fd() is -1 when the
// folder could not be opened.
class FolderHandle {
 public:
  FolderHandle(int atFd, const std::string& path);
  ~FolderHandle();
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

class FolderReader {
 public:
  explicit FolderReader(const std::string& folder) : FolderReader(AT_FDCWD, folder) {}
  // The folder at path relative to the folder handle atFd.
  FolderReader(int atFd, const std::string& path);
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // False when the folder is missing, unreadable or no folder; it then has
  // no entries.
  bool isOpen() const { return dir_ != nullptr; }
  int openError() const { return openError_; }
  // Moves to the next entry other than "." and "..". A read error ends the
  // listing like its end, and readFailed() tells it apart.
  bool next();
  bool readFailed() const { return readFailed_; }
  std::string_view name() const { return name_; }
  bool isFolder();
  // Whether isFolder() has to ask the file system rather than the entry's
  // type: a link, or a file system that does not tell types.
  bool kindNeedsStat() const { return type_ == DT_UNKNOWN || type_ == DT_LNK; }
  // A folder whose name does not begin with ".".
  bool isVisibleFolder() { return !name_.empty() && name_[0] != '.' && isFolder(); }
  bool stamp(FolderStamp& out) const;

 private:
  DIR* dir_ = nullptr;
  int openError_ = 0;
  bool readFailed_ = false;
  std::string_view name_;
  unsigned char type_ = 0;
};

// The pseudo file systems: endless or huge to walk, never music. They are
// taken to have subfolders without being read.
bool isPseudoFileSystem(std::string_view path);

// The same folders known by what they are, so that no link and no path such
// as /proc/self/root leads a search into them: the four folders themselves,
// and anything on the file systems mounted at /proc and /sys. /dev and /run
// are matched alone, since real media get mounted below /run.
class PseudoFileSystems {
 public:
  PseudoFileSystems();
  bool contains(const FolderIdentity& folder) const;

 private:
  std::vector<FolderIdentity> folders_;
  std::vector<dev_t> devices_;
};

}  // namespace kiv
