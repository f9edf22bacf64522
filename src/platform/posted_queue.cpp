// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posted_queue.h"

#include "platform/waiting_requests.h"

namespace kiv {

// Posting threads add events under the lock; deliver() swaps the whole queue out and handles it
// unlocked, so a handler can post without deadlock.
void PostedQueue::push(Event event) {
  std::lock_guard hold(lock_);
  queueEvent(events_, std::move(event));
}

bool PostedQueue::offer(Event event) {
  std::lock_guard hold(lock_);
  return offerRequest(events_, std::move(event));
}

bool PostedQueue::empty() const {
  std::lock_guard hold(lock_);
  return events_.empty();
}

void PostedQueue::deliver(const std::function<void(const Event&)>& handle,
                          const std::function<bool()>& yield) {
  std::deque<Event> batch;
  {
    std::lock_guard hold(lock_);
    batch.swap(events_);
  }
  while (!batch.empty()) {
    Event event = std::move(batch.front());
    batch.pop_front();
    handle(event);
    // Tested only after an event: with three waiting and yield() true, one is handled and two
    // remain.
    if (!batch.empty() && (yield() || closePosted())) break;
  }
  if (batch.empty()) return;
  // Other threads may have posted since the swap, so merging the remainder needs the lock again.
  std::lock_guard hold(lock_);
  putBack(batch, events_);
}

bool PostedQueue::closePosted() const {
  std::lock_guard hold(lock_);
  return holdsClose(events_);
}

}  // namespace kiv
