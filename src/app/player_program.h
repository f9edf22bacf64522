// SPDX-License-Identifier: GPL-3.0-or-later
// The player is a program of its own in kiv's private folder, which the
// `kiv` command runs in its place when a run needs more than the lists:
// the player's libraries (the window, GStreamer, D-Bus, the drawing
// libraries) are mapped by then and not before, and the player's process
// is the one it always was.
#pragma once

namespace kiv {

// What the player takes as its program's path (for its skin and for the
// service file it registers): the `kiv` command that ran it.
constexpr const char* CommandPathVariable = "KIV_COMMAND_PATH";

// Replaces the process with the player, given the same arguments; returns
// 1 with a message only when it cannot.
int runPlayerProgram(char** argv);

}  // namespace kiv
