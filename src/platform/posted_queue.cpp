#include "platform/posted_queue.h"

#include <iterator>

#include "platform/waiting_requests.h"

namespace kiv {

void PostedQueue::push(Event event) {
  std::lock_guard hold(lock_);
  events_.push_back(std::move(event));
}

bool PostedQueue::offer(Event event) {
  std::lock_guard hold(lock_);
  return offerRequest(events_, std::move(event));
}

bool PostedQueue::empty() const {
  std::lock_guard hold(lock_);
  return events_.empty();
}

void PostedQueue::deliver(const std::function<void(const Event&)>& handle, const std::function<bool()>& yield) {
  std::deque<Event> batch;
  {
    std::lock_guard hold(lock_);
    batch.swap(events_);
  }
  while (!batch.empty()) {
    Event event = std::move(batch.front());
    batch.pop_front();
    handle(event);
    if (!batch.empty() && yield()) break;
  }
  if (batch.empty()) return;
  std::lock_guard hold(lock_);
  // Ahead of what was posted meanwhile.
  batch.insert(batch.end(), std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.swap(batch);
}

}  // namespace kiv
