// What runs beside the main thread: the album-flow cache worker and the
// power notices. Started after the first showing, stopped at shutdown.
#pragma once

namespace kiv {

struct App;

// False when the cache worker could not be started (the program then quits).
bool startWorkers(App& app);
// Each returns whether there was something to stop.
bool stopPowerListener(App& app);
bool stopCacheWorker(App& app);

}  // namespace kiv
