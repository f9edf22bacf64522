// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the program's own end for a lost X connection, in place of
// Xlib's message and exit(1); the close runs on the main thread only.
// Leaves out: XSetIOErrorExitHandler, which would let a failed call return:
// SDL would go on calling the dead connection, and the wake-ups other
// threads send go through a second connection SDL keeps to itself.
#include "platform/linux/x11_display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace kiv {

namespace {

// A close that waits for the very thread parked in the handler never ends.
constexpr auto ParkedThreadWait = std::chrono::seconds(2);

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
  // Another thread's call (a post waking the main thread's wait) met the
  // loss. It may not return, and the close belongs to the main thread,
  // whose next X call meets the loss too: this one waits for its end.
  if (std::this_thread::get_id() != mainThread) {
    std::this_thread::sleep_for(ParkedThreadWait);
    endProcess();
  }
  // A second loss met inside the close ends at once.
  if (!closing && lostHandler) {
    closing = true;
    const char* name = display ? DisplayString(display) : nullptr;
    lostHandler(name ? name : "");
  }
  endProcess();
}

}  // namespace

void onX11DisplayLost(std::atomic<bool>& flag, WindowHost::DisplayLost lost, int exitCode) {
  lostFlag = &flag;
  lostHandler = std::move(lost);
  lostExitCode = exitCode;
  mainThread = std::this_thread::get_id();
  XSetIOErrorHandler(onIoError);
}

}  // namespace kiv
