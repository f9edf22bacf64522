// The window's timers by id, shared by every message loop. Times are
// milliseconds on the loop's own clock (real or virtual).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kiv {

class TimerTable {
 public:
  // Setting a running timer restarts its period.
  void set(uint32_t id, uint32_t periodMs, uint64_t nowMs);
  void kill(uint32_t id);
  bool running(uint32_t id) const;
  std::vector<uint32_t> runningIds() const;  // ascending
  std::optional<uint64_t> nextDeadline() const;
  // The timer due first at or before nowMs (earlier deadline, then earlier
  // set), already rescheduled one period on; nothing when none is due.
  std::optional<uint32_t> takeDue(uint64_t nowMs);

 private:
  struct Timer {
    uint32_t id;
    uint32_t periodMs;
    uint64_t deadline;
    uint64_t order;  // breaks ties between equal deadlines
  };
  std::vector<Timer> timers_;
  uint64_t nextOrder_ = 0;
};

}  // namespace kiv
