// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real program on the headless platform from a script of input,
// waits and checks. See the README for the language.
#pragma once

#include <iosfwd>

namespace kiv {

struct App;
class HeadlessPlatform;

// Returns the exit code: the program's own after "quit" or the end of the
// script, 2 for a line that cannot be read, 1 when a command failed.
int runScript(App& app, HeadlessPlatform& platform, std::istream& script, std::ostream& out,
              std::ostream& err);

}  // namespace kiv
