// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/media_library_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "library/path.h"

namespace kiv {
namespace {

// Errors that mean "this file system cannot do that", not "that failed".
bool unsupported(int error) {
  // EPERM belongs here because link reports it on file systems without hard links.
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

bool existsLogged(const std::string& path, const LogLine& log) {
  bool exists = fileExists(path);
  if (log) log(path + " " + (exists ? "1" : "0"));
  return exists;
}

// The result of the move is dropped: if the target name is taken, both files stay as they are and
// the program goes on.
void moveIfPresent(const std::string& from, const std::string& to, const LogLine& log) {
  if (existsLogged(from, log)) moveNoReplace(from, to);
}

}  // namespace

MediaLibraryPaths mediaLibraryPaths(const LibraryEnvironment& env) {
  std::string device = childPath(absoluteFolderPath(env.deviceRoot, "/"),
                                 "Application Data/Microsoft/Media Player/XMEMediaLibrary");
  std::string card = childPath(storageCardFolder(env), "MSMETADATA/XMEMediaLibrary");
  // Library and backup differ only in their ending and share a folder, so a move stays on one file
  // system, as link and rename require.
  return {device + ".mlb", device + ".bak", card + ".mlb", card + ".bak"};
}

void hideMediaLibrary(const LibraryEnvironment& env, const LogLine& log) {
  MediaLibraryPaths p = mediaLibraryPaths(env);
  moveIfPresent(p.deviceLibrary, p.deviceBackup, log);
  moveIfPresent(p.cardLibrary, p.cardBackup, log);
}

// The mirror of hideMediaLibrary. If a new .mlb appeared in the meantime, moveNoReplace refuses
// and the .bak stays beside it.
void restoreMediaLibrary(const LibraryEnvironment& env, const LogLine& log) {
  MediaLibraryPaths p = mediaLibraryPaths(env);
  moveIfPresent(p.deviceBackup, p.deviceLibrary, log);
  moveIfPresent(p.cardBackup, p.cardLibrary, log);
}

bool fileExists(const std::string& path) {
  // Non-blocking so that a FIFO left under the name cannot hang start-up.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool isFile = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  close(fd);
  return isFile;
}

bool moveByLink(const std::string& from, const std::string& to) {
  // link fails when the target exists, so the check and the claim of the name are one step.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) != 0) {
    // Leave things as they were rather than with two names.
    int error = errno;
    unlink(to.c_str());
    // The unlink above may overwrite errno, which moveNoReplace reads to decide whether to try the
    // next way.
    errno = error;
    return false;
  }
  return true;
}

bool moveByCheckedRename(const std::string& from, const std::string& to) {
  struct stat st;
  // lstat does not follow links, so even a dangling link counts as a taken name. Any error but
  // ENOENT leaves it open whether the name is free, and nothing is moved.
  if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
  return rename(from.c_str(), to.c_str()) == 0;
}

bool moveNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // A taken name gives EEXIST, which is not in the list, so the fallbacks run only where the file
  // system lacks the operation.
  if (!unsupported(errno)) return false;
  if (moveByLink(from, to)) return true;
  if (!unsupported(errno)) return false;
  return moveByCheckedRename(from, to);
}

}  // namespace kiv
