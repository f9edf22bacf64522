// SPDX-License-Identifier: GPL-3.0-or-later
// What `kiv` answers before it loads the player: a command line it cannot
// use, the help, the version, and the song and folder lists (unless an
// option of the player's devices or a registration comes with them, which
// the player checks first). None of it needs the player's libraries.
#pragma once

#include <string>

#include "app/options.h"

namespace kiv {

// True, with the exit code, when the command line asked for nothing more.
bool answeredWithoutPlayer(int argc, char** argv, int& code);
// Prints the list the options ask for.
int listCommand(const Options& options);
// The song index lives with the other cached files; a run that may not
// keep them, or is told not to, searches without it.
std::string songIndexFile(const Options& options, const std::string& cacheDir);

}  // namespace kiv
