// SPDX-License-Identifier: GPL-3.0-or-later
// Values on the command line that cannot be what they name: a folder that
// cannot be listed, a script that cannot be read, a backlight or an audio
// output that does not exist. Conditions of the running system that have
// their own handling (input devices, the framebuffer, the folders KIV makes
// for itself, a KIV already running) are left to the run.
#pragma once

#include <string>

#include "app/options.h"

namespace kiv {

// "--option VALUE: why" for the first value that cannot be used; empty when
// all can.
std::string optionValueProblem(const Options& options);
// The same for the paths alone (the folders and the script).
std::string pathValueProblem(const Options& options);

}  // namespace kiv
