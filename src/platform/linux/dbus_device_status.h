// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's sources on Linux: ModemManager (operator, signal, radio
// power), NetworkManager (Wi-Fi, data, mobile radio), BlueZ (adapter power,
// an active audio transport) and feedbackd (ringer profile). Each source's
// readings become StatusEvents, posted only when they change; a missing
// source gives the empty state and one notice.
#pragma once

#include <memory>
#include <optional>

#include "platform/linux/dbus_mirror.h"
#include "platform/linux/glib_thread.h"
#include "platform/platform.h"

namespace kiv {

class DbusDeviceStatus : public DeviceStatus {
 public:
  explicit DbusDeviceStatus(GlibThread& thread) : thread_(thread) {}
  ~DbusDeviceStatus() override { stop(); }
  bool start(Post post) override;
  void stop() override;

 private:
  void recompute();
  void postIfChanged(StatusMessage message, uint32_t param, const std::string& text = {});

  GlibThread& thread_;
  Post post_;
  std::unique_ptr<DbusMirror> modems_, network_, bluetooth_, ringer_;
  // The last value posted per message.
  std::optional<std::pair<uint32_t, std::string>> last_[7];
};

// "Service X is not available" as the log's notice.
Event missingServiceNotice(const std::string& name);

}  // namespace kiv
