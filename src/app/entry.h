// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kiv {
// The whole process: options, single instance, window, message loop.
int runProgram(int argc, char** argv);
}  // namespace kiv
