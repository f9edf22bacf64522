// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers for tests (kept in a *_test.cpp so the test program picks them up).
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace kiv::test {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace kiv::test
