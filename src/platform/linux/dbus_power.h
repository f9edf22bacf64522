// SPDX-License-Identifier: GPL-3.0-or-later
// Power on Linux: battery figures from UPower's display device and
// OnBattery; idle from logind's IdleHint and locking from the session's
// screen saver as power states; a logind "sleep" inhibitor held on request;
// the named backlight through logind's Session.SetBrightness where the
// session offers it (logind writes sysfs as root), else through its bl_power
// file (writable by a udev rule, say).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/backlight_switch.h"
#include "platform/linux/dbus_mirror.h"
#include "platform/linux/glib_thread.h"
#include "platform/platform.h"

namespace kiv {

class DbusPower : public PowerService {
 public:
  DbusPower(GlibThread& thread, const std::string& backlight) : thread_(thread), backlight_(backlight) {}
  ~DbusPower() override;
  bool start(Post post) override;
  void stop() override;
  bool backlightSupported() override;
  void setBacklight(bool on) override;
  void holdSleepInhibitor(bool hold) override;

 private:
  void recompute();
  void postBattery(BatteryEvent now);
  void release();
  void findBrightnessSession();
  void sessionFound();
  void switchLight(bool on);
  static void inhibited(GObject* bus, GAsyncResult* result, gpointer self);
  static void screenSaverChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                 const gchar*, GVariant* params, gpointer self);

  GlibThread& thread_;
  BacklightSwitch backlight_;
  Post post_;
  std::unique_ptr<DbusMirror> upower_, logind_;
  GDBusConnection* session_ = nullptr;
  guint screenSaver_ = 0;
  std::optional<BatteryEvent> lastBattery_;
  bool idle_ = false;
  int inhibitor_ = -1;  // the lock lasts while this descriptor is open
  bool wantInhibitor_ = false, askingInhibitor_ = false;
  std::string brightnessSession_;  // the logind session that sets the backlight; empty: none
  bool findingSession_ = false;
  std::vector<bool> waitingSwitches_;  // asked for while the session is looked for
  int restoreLevel_ = -1;              // the brightness before it went dark
  PendingCalls calls_;
};

}  // namespace kiv
