// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: posting from any thread (a queue of our own, woken through an
// eventfd), timers by id on CLOCK_MONOTONIC milliseconds, waiting in poll
// until input, a post, the nearest timer or the held key's next repeat,
// translated touches and keys, quit.
// Leaves out: sending messages synchronously (callers call the handler),
// windows (there are none).
#include "platform/linux/libinput_message_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace kiv {

namespace {

uint64_t monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  // Whole milliseconds, the nanoseconds cut rather than rounded: 2 s and 345678901 ns give 2345.
  return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

}  // namespace

LibinputMessageLoop::LibinputMessageLoop(LibinputReader& input, const FbdevWindowHost& window)
    : input_(input), window_(window), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LibinputMessageLoop::~LibinputMessageLoop() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

void LibinputMessageLoop::setHandler(Handler handler) { handler_ = std::move(handler); }

void LibinputMessageLoop::post(Event event) {
  posted_.push(std::move(event));
  wake();
}

bool LibinputMessageLoop::offer(Event event) {
  if (!posted_.offer(std::move(event))) return false;
  wake();
  return true;
}

void LibinputMessageLoop::wake() {
  uint64_t one = 1;
  // Only a counter at its limit refuses, and then a wake is pending anyway.
  if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof one);
}

void LibinputMessageLoop::setTimer(uint32_t id, uint32_t periodMs) {
  timers_.set(id, periodMs, monotonicMs());
}

void LibinputMessageLoop::killTimer(uint32_t id) { timers_.kill(id); }

std::vector<uint32_t> LibinputMessageLoop::runningTimers() const { return timers_.runningIds(); }

uint64_t LibinputMessageLoop::takeLongestTickGap(uint32_t id) { return timers_.takeLongestGap(id); }

std::optional<uint64_t> LibinputMessageLoop::openTickGap(uint32_t id) const {
  return timers_.openGap(id, monotonicMs());
}

void LibinputMessageLoop::quit(int exitCode) {
  // The code is stored before the flag, so whoever sees quitting_ set also finds the exit code.
  exitCode_ = exitCode;
  quitting_ = true;
}

bool LibinputMessageLoop::quitting() const { return quitting_; }

void LibinputMessageLoop::deliver(const Event& event) {
  // Asked again for each event, so once a handler quits, the rest of its batch is dropped.
  if (quitting_) return;
  if (handler_) handler_(event);
}

void LibinputMessageLoop::deliverAll(std::vector<Event>& events) {
  for (const Event& event : events) deliver(event);
  events.clear();
}

void LibinputMessageLoop::deliverPosted() {
  // The second callback tells the queue, when it asks, whether a timer has come due. Events still
  // queued afterwards make waitMs() return 0.
  posted_.deliver([this](const Event& event) { deliver(event); },
                  [this] { return timers_.anyDue(monotonicMs()); });
}

void LibinputMessageLoop::deliverDueTimers() {
  uint64_t now = monotonicMs();
  while (!quitting_) {
    std::optional<uint32_t> id = timers_.takeDue(now, monotonicMs());
    if (!id) break;
    deliver(TimerEvent{*id});
  }
  std::vector<Event> repeats;
  // Repeats are judged by the time taken before the timer handlers ran, and are collected first,
  // so no handler runs while translation_ is at work.
  translation_.repeatDue(now, repeats);
  deliverAll(repeats);
}

void LibinputMessageLoop::readInput() {
  // One panel geometry and one time serve the whole batch, and every record is translated before
  // the first handler runs.
  PanelSpace space = window_.panelSpace();
  std::vector<LibinputRecord> records;
  input_.read(space.width, space.height, records);
  std::vector<Event> events;
  uint64_t now = monotonicMs();
  for (const LibinputRecord& record : records) translation_.translate(record, space, now, events);
  deliverAll(events);
}

int LibinputMessageLoop::waitMs() {
  if (!posted_.empty()) return 0;
  std::optional<uint64_t> deadline = timers_.nextDeadline();
  if (std::optional<uint64_t> repeat = translation_.nextRepeat())
    deadline = deadline ? std::min(*deadline, *repeat) : *repeat;
  if (!deadline) return -1;
  uint64_t now = monotonicMs();
  // A deadline of 5000 at 4980 waits 20 ms; one already past waits 0. The cap, about 12 days,
  // keeps the value within an int, and waking early only makes run() work out the wait again.
  return *deadline <= now ? 0 : static_cast<int>(std::min<uint64_t>(*deadline - now, 1u << 30));
}

int LibinputMessageLoop::run() {
  while (!quitting_) {
    deliverDueTimers();
    deliverPosted();
    // A handler may just have quit, and poll could then block with nothing due to end it.
    if (quitting_) break;
    // A closed reader gives -1 here, which poll skips.
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {input_.fd(), POLLIN, 0}};
    // A signal counts as an early wake; any other failure ends the loop with exitCode_ as it
    // stands.
    if (poll(fds, 2, waitMs()) < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      // One read sets the counter back to zero however many posts raised it; left unread, it would
      // make every poll return at once. The queue is emptied after this, on the next pass, so a
      // post that arrives in between is not missed.
      uint64_t count;
      (void)!read(wakeFd_, &count, sizeof count);
    }
    if (fds[1].revents & POLLIN) readInput();
  }
  return exitCode_;
}

}  // namespace kiv
