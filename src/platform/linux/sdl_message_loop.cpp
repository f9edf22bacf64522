// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: posting from any thread (a queue of our own, woken through
// one SDL user event, so no post is lost when SDL's queue is full), timers
// by id on SDL's millisecond clock, waiting until the nearest timer
// deadline, translated input, quit.
// Leaves out: sending messages synchronously (callers call the handler),
// messages for other windows (there is one).
#include "platform/linux/sdl_message_loop.h"

#include <SDL.h>

#include <algorithm>

#include "platform/linux/sdl_session.h"
#include "platform/linux/sdl_window_host.h"

namespace kiv {

SdlMessageLoop::SdlMessageLoop(SdlSession& sdl, SdlWindowHost& window) : sdl_(sdl), window_(window) {
  // The X server's own times of the pointer's events come only with these.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void SdlMessageLoop::setHandler(Handler handler) { handler_ = std::move(handler); }

void SdlMessageLoop::post(Event event) {
  posted_.push(std::move(event));
  wake();
}

bool SdlMessageLoop::offer(Event event) {
  if (!posted_.offer(std::move(event))) return false;
  wake();
  return true;
}

void SdlMessageLoop::wake() {
  // SDL's wake-up of a waiting loop goes through the display.
  if (sdl_.displayLost() || wakePending_.exchange(true)) return;
  SDL_Event wake{};
  wake.type = sdl_.wakeEventType();
  // A full SDL queue wakes the loop anyway; the message waits in ours.
  if (SDL_PushEvent(&wake) <= 0) wakePending_ = false;
}

void SdlMessageLoop::setTimer(uint32_t id, uint32_t periodMs) {
  timers_.set(id, periodMs, SDL_GetTicks64());
}

void SdlMessageLoop::killTimer(uint32_t id) { timers_.kill(id); }

std::vector<uint32_t> SdlMessageLoop::runningTimers() const { return timers_.runningIds(); }

uint64_t SdlMessageLoop::takeLongestTickGap(uint32_t id) { return timers_.takeLongestGap(id); }

std::optional<uint64_t> SdlMessageLoop::openTickGap(uint32_t id) const {
  return timers_.openGap(id, SDL_GetTicks64());
}

void SdlMessageLoop::quit(int exitCode) {
  exitCode_ = exitCode;
  quitting_ = true;
}

bool SdlMessageLoop::quitting() const { return quitting_; }

void SdlMessageLoop::deliver(const Event& event) {
  if (quitting_) return;
  if (handler_) handler_(event);
}

void SdlMessageLoop::deliverPosted() {
  posted_.deliver([this](const Event& event) { deliver(event); },
                  [this] { return timers_.anyDue(SDL_GetTicks64()); });
}

void SdlMessageLoop::deliverDueTimers() {
  uint64_t now = SDL_GetTicks64();
  while (!quitting_) {
    std::optional<uint32_t> id = timers_.takeDue(now, SDL_GetTicks64());
    if (!id) break;
    deliver(TimerEvent{*id});
  }
}

void SdlMessageLoop::handleEvent(const SDL_Event& event) {
  if (event.type == sdl_.wakeEventType()) {
    wakePending_ = false;
    return;
  }
  InputSpace space{window_.panelWidth(),   window_.panelHeight(), window_.uiScale(),
                   window_.inputEnabled(), clock_.tickCount(),    SDL_GetTicks()};
  if (std::optional<Event> translated = input_.translate(event, space)) deliver(*translated);
}

int SdlMessageLoop::run() {
  while (!quitting_) {
    window_.checkShown(SDL_GetTicks64());
    deliverDueTimers();
    deliverPosted();
    if (quitting_) break;
    int timeout = -1;
    std::optional<uint64_t> deadline = timers_.nextDeadline();
    if (std::optional<uint64_t> shown = window_.shownDeadline())
      deadline = std::min(deadline.value_or(*shown), *shown);
    if (!posted_.empty()) {
      timeout = 0;
    } else if (deadline) {
      uint64_t now = SDL_GetTicks64();
      timeout = *deadline <= now ? 0 : static_cast<int>(std::min<uint64_t>(*deadline - now, 1u << 30));
    }
    SDL_Event event;
    bool got = timeout < 0 ? SDL_WaitEvent(&event) == 1 : SDL_WaitEventTimeout(&event, timeout) == 1;
    while (got && !quitting_) {
      handleEvent(event);
      got = SDL_PollEvent(&event) == 1;
    }
  }
  return exitCode_;
}

}  // namespace kiv
