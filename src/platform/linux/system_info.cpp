// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: /proc/meminfo, the device tree or DMI, and uname.
#include "platform/system_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace kiv {

// Returns 0 both when the file cannot be opened and when no MemAvailable line is found, so 0 means
// unknown as well as none.
uint64_t freeMemoryBytes() {
  FILE* f = std::fopen("/proc/meminfo", "re");
  if (!f) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
  std::fclose(f);
  // The kernel's kB here are units of 1024 bytes: 2048 kB gives 2097152.
  return kb * 1024ull;
}

static std::string firstLine(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The device tree ends its strings with a zero byte.
  size_t end = text.find_first_of(std::string("\n\0", 2));
  if (end != std::string::npos) text.resize(end);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// An empty or unreadable source falls through to the next; the last resort is the machine
// architecture, such as "aarch64", not a model.
std::string deviceModel() {
  for (const char* path : {"/sys/firmware/devicetree/base/model", "/sys/class/dmi/id/product_name"}) {
    std::string model = firstLine(path);
    if (!model.empty()) return model;
  }
  utsname u{};
  if (uname(&u) == 0) return u.machine;
  return "unknown";
}

KernelVersion kernelVersion() {
  KernelVersion v;
  utsname u{};
  // A release of "6.1.0-13-amd64" gives 6 and 1; parsing stops at the second dot.
  if (uname(&u) == 0) std::sscanf(u.release, "%d.%d", &v.major, &v.minor);
  return v;
}

}  // namespace kiv
