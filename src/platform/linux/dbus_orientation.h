// SPDX-License-Identifier: GPL-3.0-or-later
// The orientation sensor on Linux: iio-sensor-proxy on the system bus.
// Implements presence (HasAccelerometer), the claim that makes the service
// deliver, and AccelerometerOrientation as the four codes; "undefined"
// leaves the last code standing, and a service that goes reports the
// reading lost and is claimed again when it comes back. Screen rotation by
// the compositor is not its business.
#pragma once

#include <atomic>
#include <memory>

#include "platform/linux/dbus_mirror.h"
#include "platform/linux/glib_thread.h"
#include "platform/platform.h"

namespace kiv {

// "left-up" 0, "right-up" 1, "normal" 2, "bottom-up" 3; -1 for anything
// else ("undefined"), NoOrientation for no value at all.
int orientationCode(const std::string& name);

class DbusOrientation : public OrientationSensor {
 public:
  explicit DbusOrientation(GlibThread& thread) : thread_(thread) {}
  ~DbusOrientation() override { stop(); }
  void detect(Post post) override;
  bool start(Post post) override;
  bool stop() override;
  int orientation() override { return current_; }

 private:
  void reading();
  void claim();

  GlibThread& thread_;
  Post post_;
  std::unique_ptr<DbusMirror> proxy_;
  PendingCalls calls_;
  bool claimed_ = false, claiming_ = false;  // D-Bus thread only
  std::atomic<bool> present_{false};
  std::atomic<int> current_{NoOrientation};
};

}  // namespace kiv
