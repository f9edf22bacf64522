// SPDX-License-Identifier: GPL-3.0-or-later
// The events other threads post for the main thread, kept in order, for
// the message loops that wait on the system's own queue.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/platform.h"

namespace kiv {

class PostedQueue {
 public:
  void push(Event event);   // from any thread
  bool offer(Event event);  // from any thread, see waiting_requests.h
  bool empty() const;
  // Hands over what was posted before this call, in order, so a handler
  // that posts again does not keep the loop from input and timers. It stops
  // early once yield() says a timer is due: a flood of posts never holds up
  // a frame, and what is left goes first next time. A close posted
  // meanwhile stops it too: the requests left are dropped for it.
  void deliver(const std::function<void(const Event&)>& handle, const std::function<bool()>& yield);

 private:
  bool closePosted() const;
  mutable std::mutex lock_;
  std::deque<Event> events_;  // guarded by lock_
};

}  // namespace kiv
