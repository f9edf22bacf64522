// The panel's backlight through /sys/class/backlight/NAME/bl_power (0 on,
// 4 off). Only a named device is switched: where a shell owns the screen
// the program leaves its light alone.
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

 private:
  std::string powerFile_;
};

}  // namespace kiv
