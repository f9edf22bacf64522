// SPDX-License-Identifier: GPL-3.0-or-later
// A few flags that threads raise and wait on together: a worker's start and
// stop requests, a listener's stop, a thread's "finished". Raised flags stay
// raised until cleared, so a request made while nobody waits is not lost.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kiv {

class ThreadSignal {
 public:
  void raise(uint32_t flags) {
    std::lock_guard lock(mutex_);
    raised_ |= flags;
    changed_.notify_all();
  }
  void clear(uint32_t flags) {
    std::lock_guard lock(mutex_);
    raised_ &= ~flags;
  }
  uint32_t raised() {
    std::lock_guard lock(mutex_);
    return raised_;
  }
  // The raised flags among those asked for, once there is at least one.
  uint32_t wait(uint32_t flags) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (raised_ & flags) != 0; });
    return raised_ & flags;
  }
  // The same, or 0 when none was raised within the time.
  uint32_t waitFor(uint32_t flags, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return (raised_ & flags) != 0; });
    return raised_ & flags;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t raised_ = 0;
};

}  // namespace kiv
