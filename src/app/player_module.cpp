// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/player_module.h"

#include <dlfcn.h>

#include <cstdio>

namespace kiv {

int runPlayerModule(int argc, char** argv) {
  // Never closed: the run ends with the process.
  void* module = dlopen(PlayerModuleFile, RTLD_LAZY | RTLD_LOCAL);
  auto entry = module ? reinterpret_cast<PlayerEntry>(dlsym(module, PlayerEntryName)) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "kiv: cannot load the player: %s\n", dlerror());
    return 1;
  }
  return entry(argc, argv);
}

}  // namespace kiv
