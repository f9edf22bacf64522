// SPDX-License-Identifier: GPL-3.0-or-later
// Linux clock: a monotonic millisecond count and the local time.
#pragma once

#include "platform/platform.h"

namespace kiv {

class LinuxClock : public Clock {
 public:
  uint32_t tickCount() override;
  LocalTime localTime() override;
  void sleep(uint32_t ms) override;
  uint32_t waitFor(ThreadSignal& signal, uint32_t flags, uint32_t ms) override;
  std::string shortTimePicture() override;
};

}  // namespace kiv
