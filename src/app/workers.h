// The two threads beside the main one: the album-flow cache worker and the
// power listener. Started after the first showing, stopped at shutdown.
#pragma once

#include <memory>
#include <thread>

#include "app/sync_event.h"

namespace kiv {

struct App;

struct PowerListener {
  std::unique_ptr<SyncEvent> stop;  // auto reset
  std::thread thread;
};

// False when the cache worker could not be started (the program then quits).
bool startWorkers(App& app);
// Each returns whether there was a thread to stop.
bool stopPowerListener(App& app);
void stopCacheWorker(App& app);

}  // namespace kiv
