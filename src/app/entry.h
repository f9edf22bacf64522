#pragma once

namespace kiv {
// The whole process: options, single instance, window, message loop.
int runProgram(int argc, char** argv);
}  // namespace kiv
