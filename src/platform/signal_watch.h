// Turns SIGTERM, SIGINT and SIGHUP into the close message, so a logout or
// Ctrl+C runs the ordered shutdown. The message waits for the main thread;
// long work there (a song search at start-up) reads stopRequested instead.
#pragma once

#include <atomic>
#include <thread>

#include "platform/platform.h"

namespace kiv {

class SignalWatch {
 public:
  // Blocks the signals in this thread and every thread started after it.
  SignalWatch();
  ~SignalWatch();
  void start(Post post);
  // Ends the watching thread; the signals stay blocked, so a late one waits
  // unread instead of reaching a loop that is gone.
  void stop();
  // Set from the first signal on; any thread may read it.
  bool stopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> stopRequested_{false};
  int signalFd_ = -1;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace kiv
