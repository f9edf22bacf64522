// Reads one folder's entries. Directories are told from the entry's type;
// stat is asked only when the type is unknown or a symbolic link, so a
// link to a folder counts as a folder and a dangling one as nothing.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct FolderIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  auto operator<=>(const FolderIdentity&) const = default;
};

class FolderReader {
 public:
  explicit FolderReader(const std::string& folder);
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // False when the folder is missing, unreadable or no folder; it then has
  // no entries.
  bool isOpen() const { return dir_ != nullptr; }
  int openError() const { return openError_; }
  // Moves to the next entry other than "." and "..". A read error ends the
  // listing like its end.
  bool next();
  std::string_view name() const { return name_; }
  bool isFolder();
  // A folder whose name does not begin with ".".
  bool isVisibleFolder() { return !name_.empty() && name_[0] != '.' && isFolder(); }
  bool identity(FolderIdentity& out) const;

 private:
  DIR* dir_ = nullptr;
  int openError_ = 0;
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
