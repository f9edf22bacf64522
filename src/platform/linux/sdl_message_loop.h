// SPDX-License-Identifier: GPL-3.0-or-later
// The main thread's message loop on SDL2's event queue.
#pragma once

#include <atomic>

#include "platform/linux/linux_clock.h"
#include "platform/linux/sdl_input.h"
#include "platform/platform.h"
#include "platform/posted_queue.h"
#include "platform/timer_table.h"

namespace kiv {

class SdlSession;
class SdlWindowHost;

class SdlMessageLoop : public MessageLoop {
 public:
  // Input is translated for the window's panel size and UI scale.
  SdlMessageLoop(SdlSession& sdl, SdlWindowHost& window);

  void setHandler(Handler handler) override;
  void post(Event event) override;
  bool offer(Event event) override;
  void setTimer(uint32_t id, uint32_t periodMs) override;
  void killTimer(uint32_t id) override;
  std::vector<uint32_t> runningTimers() const override;
  uint64_t takeLongestTickGap(uint32_t id) override;
  std::optional<uint64_t> openTickGap(uint32_t id) const override;
  void quit(int exitCode) override;
  bool quitting() const override;
  int run() override;

 private:
  void wake();  // the waiting loop, to deliver what was posted
  void deliver(const Event& event);
  void deliverPosted();
  void deliverDueTimers();
  void handleEvent(const SDL_Event& event);

  SdlSession& sdl_;
  SdlWindowHost& window_;
  Handler handler_;
  TimerTable timers_;
  SdlInput input_;
  LinuxClock clock_;  // the program's, on which input events are timed

  PostedQueue posted_;
  // One wake event in SDL's queue is enough however many posts wait.
  std::atomic<bool> wakePending_{false};

  std::atomic<bool> quitting_{false};
  std::atomic<int> exitCode_{0};
};

}  // namespace kiv
