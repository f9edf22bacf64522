// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/workers.h"

#include "context/app.h"
#include "device/power.h"

namespace kiv {

// How long the shutdown gives a worker that is inside an album.
constexpr uint32_t WorkerStopWaitMs = 500;

bool startWorkers(App& app) {
  CacheWorkerOptions options{app.sharedReader, app.pictureSizes.coverSide,
                             app.settings.FastAlbumPic != 0, app.skin.flowWorkerPicturePath,
                             app.settings.DebugOn != 0};
  if (!app.worker.start(app.loop().poster(), std::move(options))) {
    app.debug("Error: StartAFEvent");
    return false;
  }
  app.worker.setShelf(app.flowScreen.shelf);
  startPowerNotices(app);
  return true;
}

bool stopCacheWorker(App& app) { return app.worker.stop(app.platform.clock(), WorkerStopWaitMs); }

}  // namespace kiv
