// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostic log "kiv.log": UTF-16LE lines "hh:mm:ss \t<free bytes> \t<text>\r\n".
// Callers check DebugOn first, except for the few lines written on every run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace kiv {

constexpr size_t LogMessageUnits = 255;  // a message buffer of 256 less its terminator
constexpr size_t LogLineUnits = 259;     // a line buffer of 260 less its terminator

std::u16string formatLogLine(const LocalTime& time, uint64_t freeBytes, const std::string& message);

class Log {
 public:
  using FreeMemory = std::function<uint64_t()>;
  explicit Log(Clock& clock, FreeMemory freeMemory = nullptr);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Creates the file, the one there before kept as path + ".1". Another
  // running instance holding it keeps it untouched and this run goes
  // without a log, as does anything at path but a plain file of this user
  // with no other name.
  bool open(const std::string& path);
  // Why the last open failed, in words; "is in use" for another instance's.
  const std::string& openProblem() const { return problem_; }
  bool isOpen() const { return fd_ >= 0; }
  void write(const std::string& message);
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Writes "quit", puts the file on storage and closes it. A write that does
  // not fit stops the log quietly for the rest of the run.
  void close();

 private:
  Clock& clock_;
  FreeMemory freeMemory_;
  int fd_ = -1;
  std::string problem_;
  std::atomic<bool> stopped_{false};
};

}  // namespace kiv
