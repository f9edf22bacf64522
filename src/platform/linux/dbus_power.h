// Power on Linux: battery figures from UPower's display device and
// OnBattery; idle from logind's IdleHint and locking from the session's
// screen saver as power states; a logind "sleep" inhibitor held on request;
// the backlight through its sysfs switch.
// Left out: logind's Session.SetBrightness (the sysfs switch must be
// writable, by a udev rule say).
#pragma once

#include <memory>
#include <optional>

#include "platform/linux/backlight_switch.h"
#include "platform/linux/dbus_mirror.h"
#include "platform/linux/dbus_thread.h"
#include "platform/platform.h"

namespace kiv {

class DbusPower : public PowerService {
 public:
  DbusPower(DbusThread& thread, const std::string& backlight) : thread_(thread), backlight_(backlight) {}
  ~DbusPower() override;
  bool start(Post post) override;
  void stop() override;
  bool backlightSupported() override { return backlight_.usable(); }
  void setBacklight(bool on) override { backlight_.set(on); }
  void holdSleepInhibitor(bool hold) override;

 private:
  void recompute();
  void release();
  static void screenSaverChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                 GVariant* params, gpointer self);

  DbusThread& thread_;
  BacklightSwitch backlight_;
  Post post_;
  std::unique_ptr<DbusMirror> upower_, logind_;
  GDBusConnection* session_ = nullptr;
  guint screenSaver_ = 0;
  std::optional<BatteryEvent> lastBattery_;
  bool idle_ = false;
  int inhibitor_ = -1;  // the lock lasts while this descriptor is open
};

}  // namespace kiv
