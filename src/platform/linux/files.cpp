#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kiv {

bool makeDirectories(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool madeOwnFolder(const std::string& path, struct stat& st) {
  if (!makeDirectories(path, 0700)) return false;
  // A trailing slash would make lstat follow a link.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  return ::lstat(bare.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool makeOwnFolder(const std::string& path) {
  struct stat st{};
  return madeOwnFolder(path, st);
}

bool makePrivateFolder(const std::string& path) {
  struct stat st{};
  return madeOwnFolder(path, st) && (st.st_mode & 077) == 0;
}

}  // namespace kiv
