// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as the settings file: loading the settings from it must neither
// crash nor read out of bounds, and the file the store then writes must read
// back whole and write itself again unchanged (damaged lines and odd number
// sizes are mended on the first round only).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "context/settings.h"
#include "platform/files.h"
#include "platform/reg_file_store.h"
#include "scratch_folder.h"

namespace {

std::string contents(const std::string& path) {
  std::string bytes, why;
  if (kiv::readRegularFile(path, bytes, why) != kiv::FileRead::Read) std::abort();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kiv::fuzz::ScratchFolder folder;
  static const std::string file = folder / "settings.reg";
  std::filesystem::remove(file + ".bad");
  if (!kiv::replaceFile(file, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  kiv::Settings settings;
  {
    kiv::RegFileStore store(file);
    kiv::loadSettings(store, "/media/card", settings);
    if (!store.flush()) std::abort();
  }
  const std::string written = contents(file);
  kiv::RegFileStore again(file);
  if (again.damagedLines() != 0 || !again.flush() || contents(file) != written) std::abort();
  return 0;
}
