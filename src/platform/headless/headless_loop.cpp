// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_loop.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/waiting_requests.h"

namespace kiv {

HeadlessClock::HeadlessClock(const LocalTime& start) : start_(start) {}

LocalTime HeadlessClock::localTime() {
  std::tm tm{};
  tm.tm_year = start_.year - 1900;
  tm.tm_mon = start_.month - 1;
  tm.tm_mday = start_.day;
  tm.tm_hour = start_.hour;
  tm.tm_min = start_.minute;
  tm.tm_sec = start_.second + static_cast<int>(nowMs_ / 1000);
  timegm(&tm);  // normalises the fields without any time zone
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void HeadlessMessageLoop::post(Event event) {
  {
    std::lock_guard lock(mutex_);
    queueEvent(posted_, std::move(event));
  }
  postedChanged_.notify_one();
}

bool HeadlessMessageLoop::offer(Event event) {
  {
    std::lock_guard lock(mutex_);
    if (!offerRequest(posted_, std::move(event))) return false;
  }
  postedChanged_.notify_one();
  return true;
}

void HeadlessMessageLoop::quit(int exitCode) {
  quitting_ = true;
  exitCode_ = exitCode;
}

bool HeadlessMessageLoop::takePosted(Event& out) {
  std::lock_guard lock(mutex_);
  if (posted_.empty()) return false;
  out = std::move(posted_.front());
  posted_.pop_front();
  return true;
}

void HeadlessMessageLoop::deliver(const Event& event) {
  if (quitting_) return;
  if (handler_) handler_(event);
  drain();
}

void HeadlessMessageLoop::drain() {
  Event e;
  while (!quitting_ && takePosted(e))
    if (handler_) handler_(e);
}

void HeadlessMessageLoop::setAlarm(uint64_t atMs, std::function<void()> action) {
  alarmAt_ = atMs;
  alarm_ = std::move(action);
}

void HeadlessMessageLoop::advance(uint32_t ms) {
  uint64_t target = clock_.now() + ms;
  realAnchor_ = std::chrono::steady_clock::now();
  virtualAnchor_ = clock_.now();
  drain();
  while (!quitting_) {
    auto deadline = timers_.nextDeadline();
    // A timer due at the same moment as the alarm goes first.
    bool alarmFirst = alarm_ && (!deadline || alarmAt_ < *deadline);
    if (alarmFirst) deadline = alarmAt_;
    if (realTime_ && waitForPosted(deadline ? std::min(*deadline, target) : target)) {
      drain();
      continue;
    }
    if (!deadline || *deadline > target) break;
    // A handler that slept has already moved time past the deadline.
    if (*deadline > clock_.now()) clock_.setNow(*deadline);
    if (alarmFirst) {
      auto action = std::move(alarm_);
      alarm_ = nullptr;
      action();
      drain();
    } else if (auto id = timers_.takeDue(clock_.now())) {
      if (handler_) handler_(TimerEvent{*id});
      drain();
    }
  }
  if (clock_.now() < target) clock_.setNow(target);
  drain();
}

bool HeadlessMessageLoop::waitForPosted(uint64_t untilMs) {
  uint64_t from = clock_.now();
  if (untilMs <= from) return false;
  using namespace std::chrono;
  // Virtual time is measured from the start of this advance(), so many
  // short waits do not fall behind the real clock.
  auto wake = realAnchor_ + milliseconds(untilMs - virtualAnchor_);
  std::unique_lock lock(mutex_);
  bool posted = postedChanged_.wait_until(lock, wake, [this] { return !posted_.empty(); });
  auto real = duration_cast<milliseconds>(steady_clock::now() - realAnchor_).count();
  uint64_t now = std::min(untilMs, virtualAnchor_ + static_cast<uint64_t>(real));
  if (now > from) clock_.setNow(now);  // a handler that slept may be ahead already
  return posted;
}

int HeadlessMessageLoop::run() {
  // Without a script nothing else can happen: run timers until quit, in
  // virtual time, with a bound so a program that never quits still ends.
  for (int i = 0; i < 100000 && !quitting_; ++i) advance(1000);
  return exitCode_;
}

}  // namespace kiv
