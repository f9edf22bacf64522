// A thread event in the manner the workers expect: manual reset (stays set
// until reset) or auto reset (one waiter takes it), and a pulse that wakes
// the waiters of the moment without staying set.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kiv {

class SyncEvent {
 public:
  explicit SyncEvent(bool manualReset) : manual_(manualReset) {}

  void set() {
    std::lock_guard lock(mutex_);
    signalled_ = true;
    ++generation_;
    changed_.notify_all();
  }
  void reset() {
    std::lock_guard lock(mutex_);
    signalled_ = false;
  }
  void pulse() {
    std::lock_guard lock(mutex_);
    ++generation_;
    signalled_ = false;
    changed_.notify_all();
  }
  void wait() { waitFor(std::chrono::milliseconds::max()); }
  // True when the event was set or pulsed within the time.
  bool waitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    uint64_t seen = generation_;
    auto woken = [&] { return signalled_ || generation_ != seen; };
    bool ok = limit == std::chrono::milliseconds::max() ? (changed_.wait(lock, woken), true)
                                                        : changed_.wait_for(lock, limit, woken);
    if (ok && !manual_) signalled_ = false;
    return ok;
  }
  bool isSet() {
    std::lock_guard lock(mutex_);
    return signalled_;
  }

 private:
  const bool manual_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_ = false;
  uint64_t generation_ = 0;
};

}  // namespace kiv
