// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timers by id, shared by every message loop. Times are
// milliseconds on the loop's own clock (real or virtual).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kiv {

class TimerTable {
 public:
  // Setting a running timer restarts its period; its next tick still
  // counts its wait from the last one.
  void set(uint32_t id, uint32_t periodMs, uint64_t nowMs);
  void kill(uint32_t id);
  bool running(uint32_t id) const;
  std::vector<uint32_t> runningIds() const;  // ascending
  std::optional<uint64_t> nextDeadline() const;
  bool anyDue(uint64_t nowMs) const;
  // The timer due first at or before dueByMs (earlier deadline, then
  // earlier set), already rescheduled one period on; nothing when none is
  // due. nowMs is when the loop hands the tick over: later than dueByMs when
  // other ticks of the same pass ran first.
  std::optional<uint32_t> takeDue(uint64_t dueByMs, uint64_t nowMs);
  std::optional<uint32_t> takeDue(uint64_t nowMs) { return takeDue(nowMs, nowMs); }
  // The longest wait for a tick of id since the last call, 0 when none: from
  // the tick before, or from the setting for the first. Time the timer was
  // killed does not count, so this is its period plus how late the loop was.
  uint64_t takeLongestGap(uint32_t id);
  // The gap still open at nowMs: how long the next tick of id has been
  // waited for. None while it is not running.
  std::optional<uint64_t> openGap(uint32_t id, uint64_t nowMs) const;

 private:
  struct Timer {
    uint32_t id;
    uint32_t periodMs;
    uint64_t deadline;
    uint64_t order;     // breaks ties between equal deadlines
    uint64_t lastTick;  // or when it was set
  };
  struct Gap {
    uint32_t id;
    uint64_t longest;
  };
  std::vector<Timer> timers_;
  std::vector<Gap> gaps_;  // outlives a kill, so a stall before it still shows
  uint64_t nextOrder_ = 0;
};

}  // namespace kiv
