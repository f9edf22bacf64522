#include "app/workers.h"

#include "app/app.h"
#include "device/gsensor.h"
#include "device/power.h"

namespace kiv {

bool startWorkers(App& app) {
  CacheWorker& w = app.worker;
  w.events = std::make_unique<WorkerEvents>();
  w.running = true;
  try {
    w.thread = std::thread([&app] { cacheWorkerLoop(app); });
  } catch (const std::system_error&) {
    w.running = false;
    app.debug("Error: StartAFEvent");
    w.cacheAbort = true;
    w.events.reset();
    return false;
  }
  app.powerListener.stop = std::make_unique<SyncEvent>(false);
  try {
    app.powerListener.thread = std::thread([&app] { powerListenerLoop(app); });
  } catch (const std::system_error&) {
    app.powerListener.stop.reset();  // the program runs without power notices
  }
  if (app.lifecycle.gsensorPresent) app.log.line("Init GSensor %d", startGSensor(app) ? 1 : 0);
  return true;
}

bool stopPowerListener(App& app) {
  PowerListener& p = app.powerListener;
  if (!p.stop) return false;
  p.stop->set();
  if (p.thread.joinable()) p.thread.join();
  p.stop.reset();
  return true;
}

void stopCacheWorker(App& app) {
  CacheWorker& w = app.worker;
  w.cacheAbort = true;
  if (!w.thread.joinable()) return;
  // Set, not pulsed: a worker busy with an album sees it when it looks again.
  w.events->set(WorkerEvents::Stop);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (w.running && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (w.running) {
    // Still inside an album: it finishes its file writes on its own and is
    // left to the process exit.
    w.thread.detach();
  } else {
    w.thread.join();
    w.events.reset();
  }
}

}  // namespace kiv
