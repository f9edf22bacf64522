// Xlib meets a server that went away in its I/O error handler, and exits
// the process as soon as that handler returns.
#pragma once

#include <atomic>

#include "platform/platform.h"

struct SDL_Window;

namespace kiv {

// Takes Xlib's I/O error handler for the whole process; call on the main
// thread. The first thread that meets the loss raises lostFlag: from then
// on nothing may start an X call. On the main thread lost then runs once,
// given the display's name, and the process ends with exitCode at once,
// running no static destructors beside threads that still run.
void onX11DisplayLost(std::atomic<bool>& lostFlag, WindowHost::DisplayLost lost, int exitCode);

// Another thread's X call on the window's display (a post waking the main
// thread's wait) returns failed from a loss, where Xlib would exit: the main
// thread meets the loss at its next X call.
void letOtherThreadsReturnFromLoss(SDL_Window* window);

}  // namespace kiv
