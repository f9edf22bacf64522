#include "app/workers.h"

#include "app/app.h"
#include "device/gsensor.h"
#include "device/power.h"

namespace kiv {

// How long the shutdown gives a worker that is inside an album.
constexpr uint32_t WorkerStopWaitMs = 500;

bool startWorkers(App& app) {
  if (!app.worker.start(app.loop().poster(), app.sharedReader)) {
    app.debug("Error: StartAFEvent");
    return false;
  }
  startPowerNotices(app);
  if (app.lifecycle.gsensorPresent) app.log.line("Init GSensor %d", startGSensor(app) ? 1 : 0);
  return true;
}

bool stopPowerListener(App& app) { return stopPowerNotices(app); }

bool stopCacheWorker(App& app) { return app.worker.stop(app.platform.clock(), WorkerStopWaitMs); }

}  // namespace kiv
