// SPDX-License-Identifier: GPL-3.0-or-later
// Turns SIGTERM, SIGINT and SIGHUP into the close message, so a logout or
// Ctrl+C runs the ordered shutdown. The message waits for the main thread;
// long work there (a song search at start-up) reads stopRequested instead.
// A close that has not ended within the grace (a thread stuck in a library)
// ends the process by the signal that asked for it.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"

namespace kiv {

class SignalWatch {
 public:
  static constexpr std::chrono::milliseconds DefaultGrace{10000};
  // Blocks the signals in this thread and every thread started after it.
  explicit SignalWatch(std::chrono::milliseconds grace = DefaultGrace);
  ~SignalWatch();
  void start(Post post);
  // Ends the watching thread; the signals stay blocked, so a late one waits
  // unread instead of reaching a loop that is gone. The grace of a signal
  // already read runs on until the watch is destroyed.
  void stop();
  // Set from the first signal on; any thread may read it.
  bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }

 private:
  void startGrace(int signal);

  std::chrono::milliseconds grace_;
  bool graceRunning_ = false;  // the watching thread's until it is joined
  std::atomic<bool> stopRequested_{false};
  int signalFd_ = -1;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace kiv
