// SPDX-License-Identifier: GPL-3.0-or-later
// The album-flow cache worker, which runs beside the main thread, and the
// power notices: started after the first showing, stopped at shutdown.
#pragma once

namespace kiv {

struct App;

// False when the cache worker could not be started (the program then quits).
bool startWorkers(App& app);
// Whether there was something to stop.
bool stopCacheWorker(App& app);

}  // namespace kiv
