// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/linux/locale_time.h"

namespace kiv {

// Answers the program's clock calls from the standard library: the tick count comes from the
// steady clock, which setting the wall clock does not move, and wraps to 0 past 4294967295, after
// about 49.7 days.
uint32_t LinuxClock::tickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTime LinuxClock::localTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

void LinuxClock::sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t LinuxClock::waitFor(ThreadSignal& signal, uint32_t flags, uint32_t ms) {
  return signal.waitFor(flags, std::chrono::milliseconds(ms));
}

std::string LinuxClock::shortTimePicture() {
  // The locale cannot change under a running program: read it once.
  static const std::string picture = localeShortTimePicture();
  return picture;
}

}  // namespace kiv
