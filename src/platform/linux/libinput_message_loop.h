// SPDX-License-Identifier: GPL-3.0-or-later
// The main thread's message loop on a bare panel: poll on libinput and on a
// wake descriptor for posts, timers on the monotonic clock.
#pragma once

#include <atomic>

#include "platform/linux/fbdev_window_host.h"
#include "platform/linux/libinput_reader.h"
#include "platform/linux/libinput_translation.h"
#include "platform/platform.h"
#include "platform/posted_queue.h"
#include "platform/timer_table.h"

namespace kiv {

class LibinputMessageLoop : public MessageLoop {
 public:
  // Input is read from input and translated for the window's panel.
  LibinputMessageLoop(LibinputReader& input, const FbdevWindowHost& window);
  ~LibinputMessageLoop() override;
  LibinputMessageLoop(const LibinputMessageLoop&) = delete;
  LibinputMessageLoop& operator=(const LibinputMessageLoop&) = delete;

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
  void deliverAll(std::vector<Event>& events);
  void deliverPosted();
  void deliverDueTimers();
  void readInput();
  // How long poll may wait: until the next timer or key repeat, or forever.
  int waitMs();

  LibinputReader& input_;
  const FbdevWindowHost& window_;
  Handler handler_;
  TimerTable timers_;
  LibinputTranslation translation_;
  int wakeFd_ = -1;  // an eventfd: each post makes it readable

  PostedQueue posted_;

  std::atomic<bool> quitting_{false};
  std::atomic<int> exitCode_{0};
};

}  // namespace kiv
