// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timer_table.h"

#include <algorithm>
#include <utility>

namespace kiv {

void TimerTable::set(uint32_t id, uint32_t periodMs, uint64_t nowMs) {
  uint64_t lastTick = nowMs;
  for (const Timer& t : timers_)
    if (t.id == id) lastTick = t.lastTick;
  kill(id);
  timers_.push_back({id, periodMs, nowMs + periodMs, nextOrder_++, lastTick});
}

void TimerTable::kill(uint32_t id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

bool TimerTable::running(uint32_t id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
}

std::vector<uint32_t> TimerTable::runningIds() const {
  std::vector<uint32_t> ids;
  for (const Timer& t : timers_) ids.push_back(t.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::optional<uint64_t> TimerTable::nextDeadline() const {
  std::optional<uint64_t> best;
  for (const Timer& t : timers_)
    if (!best || t.deadline < *best) best = t.deadline;
  return best;
}

bool TimerTable::anyDue(uint64_t nowMs) const {
  std::optional<uint64_t> next = nextDeadline();
  return next && *next <= nowMs;
}

std::optional<uint32_t> TimerTable::takeDue(uint64_t dueByMs, uint64_t nowMs) {
  Timer* due = nullptr;
  for (Timer& t : timers_) {
    if (t.deadline > dueByMs) continue;
    if (!due || t.deadline < due->deadline || (t.deadline == due->deadline && t.order < due->order))
      due = &t;
  }
  if (!due) return std::nullopt;
  // A loop that fell behind does not fire a burst of catch-up ticks, and a
  // zero period cannot spin within one instant.
  uint64_t next = due->deadline + due->periodMs;
  if (next <= dueByMs) next = dueByMs + std::max<uint32_t>(due->periodMs, 1);
  due->deadline = next;
  due->order = nextOrder_++;
  uint64_t gap = nowMs > due->lastTick ? nowMs - due->lastTick : 0;
  due->lastTick = nowMs;
  auto known = std::find_if(gaps_.begin(), gaps_.end(), [&](const Gap& g) { return g.id == due->id; });
  if (known == gaps_.end())
    gaps_.push_back({due->id, gap});
  else
    known->longest = std::max(known->longest, gap);
  return due->id;
}

uint64_t TimerTable::takeLongestGap(uint32_t id) {
  for (Gap& g : gaps_)
    if (g.id == id) return std::exchange(g.longest, 0);
  return 0;
}

std::optional<uint64_t> TimerTable::openGap(uint32_t id, uint64_t nowMs) const {
  for (const Timer& t : timers_)
    if (t.id == id) return nowMs > t.lastTick ? nowMs - t.lastTick : 0;
  return std::nullopt;
}

}  // namespace kiv
