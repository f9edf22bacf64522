// SPDX-License-Identifier: GPL-3.0-or-later
// The player module's one export (see app/player_module.h).
#include "app/entry.h"

extern "C" __attribute__((visibility("default"))) int kivRunPlayer(int argc, char** argv) {
  return kiv::runProgram(argc, argv);
}
