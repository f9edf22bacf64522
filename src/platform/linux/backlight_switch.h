// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's backlight device under /sys/class/backlight/NAME: its
// bl_power switch (0 on, 4 off) and its brightness levels. Only a named
// device is touched: where a shell owns the screen the program leaves its
// light alone.
#pragma once

#include <string>

namespace kiv {

class BacklightSwitch {
 public:
  // name: a device under /sys/class/backlight, or a device folder's path;
  // empty for none.
  explicit BacklightSwitch(const std::string& name);
  bool usable() const;
  bool set(bool on) const;
  // The device's name in the backlight class, for a service that sets its
  // brightness; empty when the folder is no backlight device.
  std::string deviceName() const;
  // The levels, -1 when unreadable.
  int brightness() const;
  int maxBrightness() const;

 private:
  std::string folder_, name_;
};

}  // namespace kiv
