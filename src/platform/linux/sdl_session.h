// SPDX-License-Identifier: GPL-3.0-or-later
// SDL is initialised once per process for the message loop, the window and
// the window's frame output; this record owns that and nothing else.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace kiv {

class SdlSession {
 public:
  // Initialises SDL's events and, where a video driver is available, video.
  SdlSession();
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool eventsReady() const { return eventsReady_; }
  bool videoReady() const { return videoReady_; }
  // SDL's own text for the first failure, empty when all is well.
  const std::string& error() const { return error_; }
  // The event type that wakes the loop for posted messages.
  uint32_t wakeEventType() const { return wakeEventType_; }
  // Raised once the display went away: no call may reach it after that.
  std::atomic<bool>& displayLostFlag() { return displayLost_; }
  bool displayLost() const { return displayLost_.load(); }

 private:
  bool eventsReady_ = false;
  bool videoReady_ = false;
  std::string error_;
  uint32_t wakeEventType_ = 0;
  std::atomic<bool> displayLost_{false};
};

}  // namespace kiv
