#include "media/cache_worker.h"

#include "app/app.h"

namespace kiv {

void WorkerEvents::set(Which e) {
  std::lock_guard lock(mutex_);
  signalled_[e] = true;
  changed_.notify_all();
}

void WorkerEvents::reset(Which e) {
  std::lock_guard lock(mutex_);
  signalled_[e] = false;
}

void WorkerEvents::pulse(Which e) {
  std::lock_guard lock(mutex_);
  ++pulses_[e];
  changed_.notify_all();
}

WorkerEvents::Which WorkerEvents::waitAny() {
  std::unique_lock lock(mutex_);
  uint64_t seen[2] = {pulses_[0], pulses_[1]};
  auto fired = [&](int e) { return signalled_[e] || pulses_[e] != seen[e]; };
  changed_.wait(lock, [&] { return fired(Start) || fired(Stop); });
  return fired(Stop) ? Stop : Start;
}

void cacheWorkerLoop(App& app) {
  WorkerEvents& events = *app.worker.events;
  for (;;) {
    // A start given while a pass ran is not remembered.
    events.reset(WorkerEvents::Start);
    if (events.waitAny() == WorkerEvents::Stop) break;
    runCachePass(app);
  }
  app.worker.running = false;
}

void runCachePass(App& app) { app.worker.cacheAbort = false; }

}  // namespace kiv
