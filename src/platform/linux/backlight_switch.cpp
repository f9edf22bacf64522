// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/backlight_switch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace kiv {

namespace {

// Switches a panel's light and reads its levels through small text files in one device folder. The
// constructor settles the folder; when it is left empty, later calls touch no file and give false,
// -1 or an empty string. Files are opened anew for each call, so no level is cached here.
bool writeText(const std::string& file, const char* text, size_t size) {
  int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = write(fd, text, size) == static_cast<ssize_t>(size);
  return close(fd) == 0 && ok;
}

int readLevel(const std::string& file) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // One byte stays zero as the terminator strtol needs: "120\n" reads as 120.
  char text[16] = {};
  ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return -1;
  char* end = nullptr;
  long level = std::strtol(text, &end, 10);
  return end != text && level >= 0 && level <= 0x7fffffff ? static_cast<int>(level) : -1;
}

}  // namespace

BacklightSwitch::BacklightSwitch(const std::string& name) {
  // A plain name stays inside the backlight class; "..", say, is no device.
  if (name.empty() || name == "." || name == "..") return;
  // "panel0" becomes /sys/class/backlight/panel0, while "/tmp/dev/" is taken as a path, loses its
  // end slash and gives the name "dev".
  folder_ = name.find('/') == std::string::npos ? "/sys/class/backlight/" + name : name;
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  name_ = folder_.substr(folder_.rfind('/') + 1);
}

bool BacklightSwitch::usable() const {
  return !folder_.empty() && access((folder_ + "/bl_power").c_str(), W_OK) == 0;
}

bool BacklightSwitch::set(bool on) const {
  return !folder_.empty() && writeText(folder_ + "/bl_power", on ? "0\n" : "4\n", 2);
}

std::string BacklightSwitch::deviceName() const {
  // A folder without a readable max_brightness counts as no backlight device.
  return name_.empty() || name_ == "." || name_ == ".." || maxBrightness() < 0 ? std::string() : name_;
}

int BacklightSwitch::brightness() const {
  return folder_.empty() ? -1 : readLevel(folder_ + "/brightness");
}
int BacklightSwitch::maxBrightness() const {
  return folder_.empty() ? -1 : readLevel(folder_ + "/max_brightness");
}

}  // namespace kiv
