// SPDX-License-Identifier: GPL-3.0-or-later
// The `kiv` command: what it can answer alone it answers without the
// player's libraries; for everything else it becomes the player.
#include "app/front_commands.h"
#include "app/player_program.h"

int main(int argc, char** argv) {
  if (int code; kiv::answeredWithoutPlayer(argc, argv, code)) return code;
  return kiv::runPlayerProgram(argv);
}
