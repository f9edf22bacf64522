// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/utf16.h"
#include "platform/system_info.h"

namespace kiv {

std::u16string formatLogLine(const LocalTime& t, uint64_t freeBytes, const std::string& message) {
  std::u16string text = toUtf16(message);
  cutUtf16(text, LogMessageUnits);
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%02d:%02d:%02d \t%llu \t", t.hour, t.minute, t.second,
                static_cast<unsigned long long>(freeBytes));
  std::u16string line = toUtf16(prefix) + text;
  // A cut line keeps its end, so it never runs into the next one.
  cutUtf16(line, LogLineUnits - 2);
  line += u"\r\n";
  return line;
}

Log::Log(Clock& clock, FreeMemory freeMemory)
    : clock_(clock), freeMemory_(freeMemory ? std::move(freeMemory) : FreeMemory(freeMemoryBytes)) {}

Log::~Log() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// The log at path opened and locked, or -1 with why not. Whoever else can
// write to the folder may have left a link, a pipe or a file of theirs
// under the name: only a plain file of ours is taken.
int openOwnLog(const std::string& path, std::string& problem) {
  int fd = ::open(path.c_str(),
                  O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    // A pipe nobody reads, or a device without its driver, refuses a writer that will not wait.
    problem = errno == ELOOP   ? "is a link"
              : errno == ENXIO ? "is not a plain file"
                               : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    problem = "is not a plain file";
  else if (st.st_uid != geteuid())
    problem = "belongs to another user";
  else if (st.st_nlink != 1)
    problem = "has another name";
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    problem = "is in use";
  else
    return fd;
  ::close(fd);
  return -1;
}

}  // namespace

bool Log::open(const std::string& path) {
  problem_.clear();
  int fd = openOwnLog(path, problem_);
  if (fd < 0) return false;
  // The run before keeps its log one name on, so a start that fails at
  // once does not take what it said. The rename replaces whatever has
  // that name, never what a link there leads to.
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0 && ::rename(path.c_str(), (path + ".1").c_str()) == 0) {
    ::close(fd);
    fd = openOwnLog(path, problem_);
    if (fd < 0) return false;
  }
  if (ftruncate(fd, 0) != 0) {
    problem_ = std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void Log::write(const std::string& message) {
  if (fd_ < 0) return;
  std::u16string line = formatLogLine(clock_.localTime(), freeMemory_(), message);
  std::string bytes;
  bytes.reserve(line.size() * 2);
  for (char16_t u : line) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  if (stopped_.load(std::memory_order_relaxed)) return;
  // One write per line: the worker threads log on the same descriptor.
  ssize_t n = ::write(fd_, bytes.data(), bytes.size());
  if (n == static_cast<ssize_t>(bytes.size())) return;
  // A full disk ends the log at its last whole line: part of one would shift
  // every UTF-16 line after it by a byte once space comes back.
  stopped_ = true;
  if (n <= 0) return;
  off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end >= n && ::ftruncate(fd_, end - n) != 0) return;  // then nothing more can be done
}

void Log::line(const char* format, ...) {
  if (fd_ < 0) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  write(buffer);
}

void Log::close() {
  if (fd_ < 0) return;
  write("quit");
  fsync(fd_);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace kiv
