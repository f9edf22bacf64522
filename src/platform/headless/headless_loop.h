// SPDX-License-Identifier: GPL-3.0-or-later
// Headless message loop and clock: time is virtual and moves only when a
// script waits (advance) or the program sleeps, so runs are repeatable and
// nothing in a test waits for real. Implements posting, timers and quit;
// there is no input but what the script feeds. With a real player the loop
// follows real time instead (followRealTime).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/platform.h"
#include "platform/timer_table.h"

namespace kiv {

class HeadlessClock : public Clock {
 public:
  explicit HeadlessClock(const LocalTime& start);
  uint32_t tickCount() override { return static_cast<uint32_t>(nowMs_); }
  LocalTime localTime() override;
  void sleep(uint32_t ms) override { nowMs_ += ms; }
  // Whatever the other thread has raised by now; the time passes at once.
  uint32_t waitFor(ThreadSignal& signal, uint32_t flags, uint32_t ms) override {
    uint32_t raised = signal.raised() & flags;
    if (!raised) nowMs_ += ms;
    return raised;
  }
  uint64_t now() const { return nowMs_; }
  void setNow(uint64_t ms) { nowMs_ = ms; }

 private:
  LocalTime start_;
  std::atomic<uint64_t> nowMs_{0};  // the worker threads log with it too
};

class HeadlessMessageLoop : public MessageLoop {
 public:
  explicit HeadlessMessageLoop(HeadlessClock& clock) : clock_(clock) {}
  void setHandler(Handler handler) override { handler_ = std::move(handler); }
  void post(Event event) override;
  bool offer(Event event) override;
  void setTimer(uint32_t id, uint32_t periodMs) override { timers_.set(id, periodMs, clock_.now()); }
  void killTimer(uint32_t id) override { timers_.kill(id); }
  std::vector<uint32_t> runningTimers() const override { return timers_.runningIds(); }
  uint64_t takeLongestTickGap(uint32_t id) override { return timers_.takeLongestGap(id); }
  std::optional<uint64_t> openTickGap(uint32_t id) const override {
    return timers_.openGap(id, clock_.now());
  }
  void quit(int exitCode) override;
  bool quitting() const override { return quitting_; }
  int run() override;

  // Handles one event now, then whatever it posted.
  void deliver(const Event& event);
  // Handles everything posted so far, and what that posts in turn.
  void drain();
  // Moves virtual time on by ms, firing due timers in deadline order and
  // draining posted messages between them.
  void advance(uint32_t ms);
  // From now on advance() really waits: the virtual clock moves with a
  // steady clock, and events other threads post (a real player's) are
  // handled when they arrive, between the timers.
  void followRealTime() { realTime_ = true; }
  int exitCode() const { return exitCode_; }
  // One alarm beside the window's timers, for the simulated player: the
  // action runs on the main thread once virtual time reaches atMs.
  void setAlarm(uint64_t atMs, std::function<void()> action);
  void cancelAlarm() { alarm_ = nullptr; }

 private:
  bool takePosted(Event& out);
  // Waits for real until virtual time reaches untilMs or another thread
  // posts; true when a post ended the wait.
  bool waitForPosted(uint64_t untilMs);

  HeadlessClock& clock_;
  Handler handler_;
  TimerTable timers_;
  uint64_t alarmAt_ = 0;
  std::function<void()> alarm_;
  std::mutex mutex_;  // guards posted_: other threads post
  std::deque<Event> posted_;
  std::condition_variable postedChanged_;
  bool realTime_ = false;
  std::chrono::steady_clock::time_point realAnchor_;  // when the running advance() began
  uint64_t virtualAnchor_ = 0;
  bool quitting_ = false;
  int exitCode_ = 0;
};

}  // namespace kiv
