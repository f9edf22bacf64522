// SPDX-License-Identifier: GPL-3.0-or-later
// The player, which the `kiv` command runs (see app/player_program.h).
#include "app/entry.h"

int main(int argc, char** argv) { return kiv::runProgram(argc, argv); }
