#pragma once

#include <string>

namespace kiv {
// mkdir -p with the given mode for the folders it makes.
bool makeDirectories(const std::string& path, unsigned mode = 0700);
// The running program's file; empty when the system does not tell.
std::string programPath();
}  // namespace kiv
