// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "base/music_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace kiv {

namespace {

// Temporaries are named "<file>.tmp-<pid>-<n>": the pid tells a later start
// whether their writer may still live.
constexpr const char* TemporaryMark = ".tmp-";

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to path lands in: where its links lead. A path that does
// not exist yet is its own target.
bool resolveTarget(const std::string& path, std::string& target) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
    return true;
  }
  if (errno != ENOENT) return false;
  target = path;
  return true;
}

bool readAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

bool writeAll(int fd, FilePieces pieces) {
  for (std::string_view piece : pieces) {
    size_t done = 0;
    while (done < piece.size()) {
      ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
  }
  return ::fsync(fd) == 0;
}

std::string temporaryName(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  return target + TemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// A name left by a dead writer of this very pid may be in the way: take the next.
constexpr int NameAttempts = 100;

bool linkUnnamed(int fd, const std::string& target, std::string& name) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int i = 0; i < NameAttempts; ++i) {
    name = temporaryName(target);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  return false;
}

// The umask applies to both, as to any new file.
mode_t modeFor(FileAccess access) { return access == FileAccess::Shared ? 0666 : 0600; }

int createNamed(const std::string& target, mode_t mode, std::string& name) {
  for (int i = 0; i < NameAttempts; ++i) {
    name = temporaryName(target);
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A complete temporary beside target under a fresh name, still open: -1 when
// none can be made. It stays locked while open, so a start meanwhile sees it
// in use. Where the file system allows, it has no name until it is complete,
// and a writer killed while writing leaves nothing behind.
int completeTemporary(const std::string& target, FilePieces bytes, FileAccess access,
                      std::string& name) {
  int fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modeFor(access));
  if (fd >= 0) {
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (writeAll(fd, bytes) && linkUnnamed(fd, target, name)) return fd;
    ::close(fd);
  }
  fd = createNamed(target, modeFor(access), name);
  if (fd < 0) return -1;
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (writeAll(fd, bytes)) return fd;
  ::unlink(name.c_str());
  ::close(fd);
  return -1;
}

void syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The writer's pid when name is one of base's temporaries (or of a file whose
// name starts with base, such as its ".bad" copy), else 0.
pid_t temporaryWriter(const std::string& name, const std::string& base) {
  size_t mark = name.rfind(TemporaryMark);
  if (name.compare(0, base.size(), base) != 0 || name[base.size()] != '.' || mark == std::string::npos ||
      mark < base.size())
    return 0;
  const char* digits = name.c_str() + mark + std::strlen(TemporaryMark);
  char* end = nullptr;
  errno = 0;
  long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || errno != 0 || pid <= 0 || pid > INT_MAX) return 0;
  const char* count = end + 1;
  if (*count == '\0' || std::strspn(count, "0123456789") != std::strlen(count)) return 0;
  return static_cast<pid_t>(pid);
}

// A temporary is in use while a writer holds it open (and so locked). One
// that is not is stale when its writer is dead, or when it is older than this
// start: then its pid has passed to another process.
void removeIfStale(const std::string& path, pid_t writer, time_t start) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    bool writerGone = ::kill(writer, 0) != 0 && errno == ESRCH;
    // A second of slack: file times are coarser than the clock.
    if (writerGone || st.st_mtime < start - 1) ::unlink(path.c_str());
  }
  ::close(fd);
}

// A complete temporary renamed to target with flags (those of renameat2).
bool putInPlace(const std::string& target, FilePieces bytes, FileAccess access, unsigned flags) {
  std::string name;
  int fd = completeTemporary(target, bytes, access, name);
  if (fd < 0) return false;
  // Renamed while still open, so the temporary's name never looks abandoned.
  bool ok = ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, target.c_str(), flags) == 0;
  if (!ok) ::unlink(name.c_str());
  ::close(fd);
  if (ok) syncFolder(folderOf(target));
  return ok;
}

// What path is, opened without waiting: a FIFO without a writer or a
// device would hold up a plain open.
std::string lookWithoutWaiting(const std::string& path, struct stat& st) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string why = ::fstat(fd, &st) != 0 ? std::strerror(errno) : "";
  ::close(fd);
  return why;
}

}  // namespace

bool makeDirectories(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileRead readRegularFile(const std::string& path, std::string& bytes, std::string& why) {
  bytes.clear();
  // Without waiting, so a FIFO in the file's place cannot hold the caller up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  FileRead result = FileRead::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    why = "not a regular file";
  else if (!readAll(fd, bytes))
    why = std::strerror(errno);
  else
    result = FileRead::Read;
  ::close(fd);
  return result;
}

std::string regularFileProblem(const std::string& path) {
  struct stat st {};
  std::string why = lookWithoutWaiting(path, st);
  return !why.empty() || S_ISREG(st.st_mode) ? why : "not a regular file";
}

bool replaceFile(const std::string& path, FilePieces pieces, FileAccess access) {
  std::string target;
  return resolveTarget(path, target) && putInPlace(target, pieces, access, 0);
}

bool replaceFile(const std::string& path, const std::string& bytes, FileAccess access) {
  std::string_view whole = bytes;
  return replaceFile(path, FilePieces(&whole, 1), access);
}

bool replaceOwnFile(const std::string& path, FilePieces pieces) {
  struct stat st {};
  bool ours = ::lstat(path.c_str(), &st) == 0 ? S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                                              : errno == ENOENT;
  // The rename replaces a name, never what a link there leads to.
  return ours && putInPlace(path, pieces, FileAccess::Private, 0);
}

bool createFile(const std::string& path, const std::string& bytes, FileAccess access) {
  std::string_view whole = bytes;
  return putInPlace(path, FilePieces(&whole, 1), access, RENAME_NOREPLACE);
}

void removeStaleTemporaries(const std::string& path) {
  std::string target;
  if (!resolveTarget(path, target)) return;
  std::string folder = folderOf(target);
  std::string base = target.substr(target.find_last_of('/') + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  time_t start = std::time(nullptr);
  while (dirent* entry = ::readdir(dir)) {
    if (pid_t writer = temporaryWriter(entry->d_name, base))
      removeIfStale(folder + "/" + entry->d_name, writer, start);
  }
  ::closedir(dir);
}

std::string folderProblem(const std::string& path) {
  if (!makeDirectories(path, 0700)) {
    int error = errno;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return "is not a folder";
    return std::string("cannot be made (") + std::strerror(error) + ")";
  }
  return {};
}

static std::string ownFolderProblem(const std::string& path, struct stat& st) {
  if (std::string why = folderProblem(path); !why.empty()) return why;
  // A trailing slash would make lstat follow a link.
  std::string bare = path;
  while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
  if (::lstat(bare.c_str(), &st) != 0)
    return std::string("cannot be read (") + std::strerror(errno) + ")";
  if (!S_ISDIR(st.st_mode)) return "is a link";
  if (st.st_uid != ::geteuid()) return "belongs to another user";
  return {};
}

std::string ownFolderProblem(const std::string& path) {
  struct stat st {};
  return ownFolderProblem(path, st);
}

bool makePrivateFolder(const std::string& path) {
  struct stat st {};
  return ownFolderProblem(path, st).empty() && (st.st_mode & 077) == 0;
}

std::string folderWriteProblem(const std::string& path) {
  if (::access(path.c_str(), W_OK | X_OK) == 0) return {};
  return std::string("cannot be written (") + std::strerror(errno) + ")";
}

std::string folderReadProblem(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return std::strerror(errno);
  ::closedir(dir);
  return {};
}

std::string fileReadProblem(const std::string& path) {
  struct stat st {};
  std::string why = lookWithoutWaiting(path, st);
  return !why.empty() || !S_ISDIR(st.st_mode) ? why : "is a folder";
}

std::string programPath() {
  // The player, run by the kiv command, takes the command's place.
  if (const char* command = std::getenv("KIV_COMMAND_PATH"); command && command[0] == '/')
    return command;
  char buffer[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

bool isSongOrFolder(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  // A pipe or device under a song's name is opened as a song that cannot
  // play: the player passes it over without waiting on it.
  return isMusicFile(path.substr(path.rfind('/') + 1));
}

}  // namespace kiv
