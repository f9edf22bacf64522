// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as "lang.ini", read by a started program as at its start: the
// words must neither crash the reader nor the pictures made of them, and
// each word read is whole UTF-8 within its length.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/interface_words.h"
#include "base/utf16.h"
#include "headless_program.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace {

constexpr size_t StatusWordUnits = 30;

bool wellFormed(const std::string& word) {
  std::u16string units = kiv::toUtf16(word);
  return units.size() <= StatusWordUnits && kiv::toUtf8(units) == word;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kiv::fuzz::ScratchFolder folder;
  static kiv::fuzz::HeadlessProgram program([] {
    kiv::AppPaths paths;
    paths.configDir = folder.path();
    return paths;
  }());
  if (!kiv::replaceFile(folder / "lang.ini", std::string(reinterpret_cast<const char*>(data), size)))
    std::abort();
  kiv::loadInterfaceWords(program.app);
  if (!wellFormed(program.app.words.noService) || !wellFormed(program.app.words.flightMode))
    std::abort();
  return 0;
}
