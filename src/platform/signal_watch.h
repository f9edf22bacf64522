// Turns SIGTERM, SIGINT and SIGHUP into the close message, so a logout or
// Ctrl+C runs the ordered shutdown.
#pragma once

#include <thread>

#include "platform/platform.h"

namespace kiv {

class SignalWatch {
 public:
  // Blocks the signals in this thread and every thread started after it.
  SignalWatch();
  ~SignalWatch();
  void start(Post post);

 private:
  int signalFd_ = -1;
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace kiv
