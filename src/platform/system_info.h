// SPDX-License-Identifier: GPL-3.0-or-later
// Facts about the machine that the log and the start-up lines report.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

uint64_t freeMemoryBytes();  // MemAvailable, 0 when unknown
std::string deviceModel();   // device tree model, DMI product name, else machine
struct KernelVersion {
  int major = 0, minor = 0;
};
KernelVersion kernelVersion();

}  // namespace kiv
