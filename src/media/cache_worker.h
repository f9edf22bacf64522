// The album-flow cache worker: a thread that waits for "ThreadStart" or
// "ThreadStop" and, on a start, prepares the albums the flow has not
// loaded. The thread sees only its job; results go to the main thread as
// posted events.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "base/thread_signal.h"
#include "media/media_info_reader.h"
#include "platform/platform.h"

namespace kiv {

struct CacheWorkerJob;
// One pass over the albums; nothing to prepare until the album flow exists.
void runCachePass(CacheWorkerJob& job);
using CachePass = void (*)(CacheWorkerJob& job);

// Everything the worker thread touches, shared with its handle and nobody
// else, so a thread left running at exit reaches nothing freed.
struct CacheWorkerJob {
  enum Flag : uint32_t { Start = 1, Stop = 2, Finished = 4 };
  ThreadSignal signal;
  std::atomic<bool> cacheAbort{false};
  std::shared_ptr<MediaInfoReader> reader;
  CachePass pass = runCachePass;
  std::mutex stateLock;
  bool busy = false;           // inside a pass; guarded by stateLock
  bool stopRequested = false;  // guarded by stateLock

  // Posts to the main thread until disconnected.
  void post(Event event);
  void connect(Post post);
  void disconnect();

 private:
  std::mutex postLock_;
  Post post_;
};

class CacheWorker {
 public:
  CacheWorker() = default;
  CacheWorker(const CacheWorker&) = delete;
  CacheWorker& operator=(const CacheWorker&) = delete;
  ~CacheWorker();

  // False when the thread could not be started.
  bool start(Post post, std::shared_ptr<MediaInfoReader> reader, CachePass pass = runCachePass);
  // "ThreadStart": one pass, unless one is running already.
  void requestPass();
  // Sets the abort flag and "ThreadStop" and waits up to waitMs of the
  // clock's time for a busy worker. One still busy then is disconnected and
  // left to finish on its own. Returns whether there was a thread.
  bool stop(Clock& clock, uint32_t waitMs);
  bool started() const { return job_ != nullptr; }

 private:
  // Whether the worker was inside a pass when asked to stop.
  bool requestStop();
  void release(bool join);

  std::shared_ptr<CacheWorkerJob> job_;
  std::thread thread_;
};

}  // namespace kiv
