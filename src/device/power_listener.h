// The power listener: a thread that reads the platform's power notices
// until stopped and posts what it learns. It holds nothing of the program.
#pragma once

#include <thread>

#include "base/thread_signal.h"
#include "platform/platform.h"

namespace kiv {

class PowerListener {
 public:
  PowerListener() = default;
  PowerListener(const PowerListener&) = delete;
  PowerListener& operator=(const PowerListener&) = delete;
  ~PowerListener() { stop(); }

  // False when the thread could not be started; the program runs without
  // power notices then.
  bool start(Post post);
  // Waits for the thread without a limit; returns whether there was one.
  bool stop();

 private:
  enum Flag : uint32_t { Stop = 1 };
  ThreadSignal signal_;
  std::thread thread_;
};

}  // namespace kiv
