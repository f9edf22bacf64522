// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/player_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace kiv {

int runPlayerProgram(char** argv) {
  const std::string command = programPath();
  const std::string folder = command.substr(0, command.rfind('/') + 1);
  // Installed, the player is in the private folder beside bin/; in the
  // build tree, in the same folders below the build folder.
  std::string player = folder + KIV_PLAYER_FROM_BIN;
  if (access(player.c_str(), X_OK) != 0) player = folder + KIV_PLAYER_IN_BUILD;
  if (!command.empty()) setenv(CommandPathVariable, command.c_str(), 1);
  execv(player.c_str(), argv);
  std::fprintf(stderr, "kiv: cannot start the player %s: %s\n", player.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace kiv
