// Implements: the program's own end for a lost X connection, in place of
// Xlib's message and exit(1); the close runs on the main thread only.
// Leaves out: returning into Xlib on the main thread (an exit handler
// could allow it): SDL would go on calling the dead connection.
#include "platform/linux/x11_display_loss.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace kiv {

namespace {

std::atomic<bool>* lostFlag = nullptr;
WindowHost::DisplayLost lostHandler;
int lostExitCode = 1;
std::thread::id mainThread;
bool closing = false;  // main thread only

[[noreturn]] void endProcess() {
  std::fflush(nullptr);
  _exit(lostExitCode);
}

int onIoError(Display* display) {
  if (lostFlag) lostFlag->store(true);
  // Other threads go back to their failed call (see the exit handler); the
  // close would stop and join them.
  if (std::this_thread::get_id() != mainThread) return 0;
  // A second loss met inside the close ends at once: this must not return.
  if (!closing && lostHandler) {
    closing = true;
    const char* name = display ? DisplayString(display) : nullptr;
    lostHandler(name ? name : "");
  }
  endProcess();
}

void afterIoError(Display*, void*) {
  if (std::this_thread::get_id() == mainThread) endProcess();
}

}  // namespace

void onX11DisplayLost(std::atomic<bool>& flag, WindowHost::DisplayLost lost, int exitCode) {
  lostFlag = &flag;
  lostHandler = std::move(lost);
  lostExitCode = exitCode;
  mainThread = std::this_thread::get_id();
  XSetIOErrorHandler(onIoError);
}

void letOtherThreadsReturnFromLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorExitHandler(info.info.x11.display, afterIoError, nullptr);
}

}  // namespace kiv
