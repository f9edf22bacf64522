// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib meets a server that went away in its I/O error handler, and exits
// the process as soon as that handler returns.
#pragma once

#include <atomic>

#include "platform/platform.h"

namespace kiv {

// Takes Xlib's I/O error handler for the whole process; call on the main
// thread. The first thread that meets the loss raises lostFlag: from then
// on nothing may start an X call. On the main thread lost then runs once,
// given the display's name, and the process ends with exitCode at once,
// running no static destructors beside threads that still run. Another
// thread that meets it first waits for that end.
void onX11DisplayLost(std::atomic<bool>& lostFlag, WindowHost::DisplayLost lost, int exitCode);

}  // namespace kiv
