// SPDX-License-Identifier: GPL-3.0-or-later
// The player as a module the `kiv` command loads only when a run needs it:
// its libraries (the window, GStreamer, D-Bus, the drawing libraries) are
// mapped by then and not before.
#pragma once

namespace kiv {

// The module's file, found beside the program or in its private library
// folder (the program's run path), and the one function it exports.
constexpr const char* PlayerModuleFile = "libkiv-player.so";
constexpr const char* PlayerEntryName = "kivRunPlayer";
using PlayerEntry = int (*)(int argc, char** argv);

// Loads the module and runs the program in it; 1 with a message when the
// module cannot be loaded.
int runPlayerModule(int argc, char** argv);

}  // namespace kiv
