// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/waiting_requests.h"

#include <algorithm>
#include <iterator>

namespace kiv {

namespace {

// The player's events are no requests: they tell what happened.
bool isRequest(const Event& e) {
  return std::holds_alternative<CommandEvent>(e) || std::holds_alternative<RemoteRequestEvent>(e) ||
         std::holds_alternative<OpenPathEvent>(e) || std::holds_alternative<RaiseEvent>(e) ||
         std::holds_alternative<CloseEvent>(e);
}

bool isCounted(Command id) {
  return id == Command::RemoteNext || id == Command::RemotePrevious || id == Command::Next ||
         id == Command::Previous;
}

// A press count of a Next or Previous: 0 is one press.
intptr_t presses(const CommandEvent& c) { return std::max<intptr_t>(c.param, 1); }

bool foldCommand(CommandEvent& waiting, const CommandEvent& newer) {
  if (waiting.id != newer.id) return false;
  if (newer.id == Command::SetVolume)
    waiting.param = newer.param;
  else if (isCounted(newer.id))
    waiting.param = presses(waiting) + presses(newer);
  else
    return newer.id == Command::SaveVolume;
  return true;
}

bool isPlayState(RemoteRequest r) { return r == RemoteRequest::Play || r == RemoteRequest::Pause; }

bool foldRemote(RemoteRequestEvent& waiting, const RemoteRequestEvent& newer) {
  using enum RemoteRequest;
  if (newer.request == SetPosition && (waiting.request == Seek || waiting.request == SetPosition)) {
    waiting = newer;
    return true;
  }
  if (newer.request == Seek && (waiting.request == Seek || waiting.request == SetPosition)) {
    waiting.value += newer.value;  // a position or an offset, moved on as far again
    return true;
  }
  if (isPlayState(newer.request) && isPlayState(waiting.request)) {
    waiting = newer;
    return true;
  }
  if (newer.request != waiting.request) return false;
  waiting = newer;  // Volume, Repeat, Shuffle: the newer value stands
  return true;
}

}  // namespace

bool foldRequest(Event& waiting, const Event& newer) {
  if (waiting.index() != newer.index()) return false;
  if (auto* c = std::get_if<CommandEvent>(&waiting))
    return foldCommand(*c, std::get<CommandEvent>(newer));
  if (auto* r = std::get_if<RemoteRequestEvent>(&waiting))
    return foldRemote(*r, std::get<RemoteRequestEvent>(newer));
  if (std::holds_alternative<OpenPathEvent>(waiting)) {
    waiting = newer;
    return true;
  }
  return std::holds_alternative<RaiseEvent>(waiting) || std::holds_alternative<CloseEvent>(waiting);
}

void queueEvent(std::deque<Event>& queue, Event event) {
  if (std::holds_alternative<CloseEvent>(event)) std::erase_if(queue, isRequest);
  queue.push_back(std::move(event));
}

bool holdsClose(const std::deque<Event>& queue) {
  return std::any_of(queue.begin(), queue.end(),
                     [](const Event& e) { return std::holds_alternative<CloseEvent>(e); });
}

void putBack(std::deque<Event>& taken, std::deque<Event>& queue) {
  if (holdsClose(queue)) std::erase_if(taken, isRequest);
  taken.insert(taken.end(), std::make_move_iterator(queue.begin()),
               std::make_move_iterator(queue.end()));
  queue.swap(taken);
  taken.clear();
}

bool offerRequest(std::deque<Event>& queue, Event event) {
  if (!isRequest(event) || std::holds_alternative<CloseEvent>(event)) {
    queueEvent(queue, std::move(event));
    return true;
  }
  auto last = std::find_if(queue.rbegin(), queue.rend(), isRequest);
  if (last != queue.rend() && foldRequest(*last, event)) return true;
  if (static_cast<size_t>(std::count_if(queue.begin(), queue.end(), isRequest)) >= MaxWaitingRequests)
    return false;
  queue.push_back(std::move(event));
  return true;
}

}  // namespace kiv
