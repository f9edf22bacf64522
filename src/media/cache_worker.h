// The album-flow cache worker: a thread that waits for "ThreadStart" or
// "ThreadStop" and, on a start, prepares the albums the flow has not loaded.
#pragma once

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kiv {

struct App;

// The two named manual-reset events, start first, waited on together.
class WorkerEvents {
 public:
  enum Which { Start = 0, Stop = 1 };
  void set(Which e);
  void reset(Which e);
  // Wakes whoever waits now, without staying set.
  void pulse(Which e);
  // Returns the event that woke the waiter (Stop wins a tie).
  Which waitAny();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_[2] = {false, false};
  uint64_t pulses_[2] = {0, 0};
};

struct CacheWorker {
  std::unique_ptr<WorkerEvents> events;
  std::thread thread;
  std::atomic<bool> cacheAbort{false};
  std::atomic<bool> running{false};
};

// The thread body; it returns when "ThreadStop" is seen.
void cacheWorkerLoop(App& app);
// One pass over the albums; nothing to prepare until the album flow exists.
void runCachePass(App& app);

}  // namespace kiv
