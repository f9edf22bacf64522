/*
 * Switches a panel's backlight by writing text to the bl_power file in its folder; a name that is
 * refused leaves the path empty, and usable() and set() then return false.
 */
#include "platform/linux/backlight_switch.h"

#include <fcntl.h>
#include <unistd.h>

namespace kiv {

namespace {

bool writeText(const std::string& file, const char* text, size_t size) {
  int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A short write counts as a failure, as does an error from close().
  bool ok = write(fd, text, size) == static_cast<ssize_t>(size);
  return close(fd) == 0 && ok;
}

}  // namespace

BacklightSwitch::BacklightSwitch(const std::string& name) {
  // A plain name stays inside the backlight class; "..", say, is no device.
  if (name.empty() || name == "." || name == "..") return;
  // A name with a slash is taken as the folder itself.
  std::string folder = name.find('/') == std::string::npos ? "/sys/class/backlight/" + name : name;
  powerFile_ = folder + "/bl_power";
}

bool BacklightSwitch::usable() const { return !powerFile_.empty() && access(powerFile_.c_str(), W_OK) == 0; }

bool BacklightSwitch::set(bool on) const {
  return !powerFile_.empty() && writeText(powerFile_, on ? "0\n" : "4\n", 2);
}

}  // namespace kiv
