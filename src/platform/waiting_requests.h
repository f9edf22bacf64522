// SPDX-License-Identifier: GPL-3.0-or-later
// Requests from other programs (remote controls, the control socket) wait
// for the main thread among the posted events. A newer request that
// supersedes the one waiting just before it joins that one, and only so
// many may wait: a flood of calls never queues minutes of work.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/platform.h"

namespace kiv {

constexpr size_t MaxWaitingRequests = 16;

// Folds newer into waiting when newer supersedes it: the newer volume,
// position or state wins, relative seeks add up, repeated Next or Previous
// presses are counted. False when both must run.
bool foldRequest(Event& waiting, const Event& newer);

// Queues event, or folds it into the request waiting last; false, and
// nothing queued, while MaxWaitingRequests wait. A close, and any event
// that is no request (a service's notice), is always taken.
bool offerRequest(std::deque<Event>& queue, Event event);

// Queues any event, posted or offered: a close takes the place of the
// requests waiting before it, which the program would only close after.
void queueEvent(std::deque<Event>& queue, Event event);
// Puts events taken out but not yet handled back ahead of queue, what was
// posted meanwhile; a close among those drops the requests among them.
void putBack(std::deque<Event>& taken, std::deque<Event>& queue);
bool holdsClose(const std::deque<Event>& queue);

}  // namespace kiv
