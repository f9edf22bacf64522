// SPDX-License-Identifier: GPL-3.0-or-later
// One JSON line of observable state for scripts and tests, its keys named
// as the state is named in the code.
#pragma once

#include <string>

#include "platform/platform.h"

namespace kiv {

struct App;

std::string stateReport(App& app);
// The same line for other programs, less the frame gap: the thread that
// answers them adds it when they read, with the time passed since.
PublishedState publishedState(App& app);

}  // namespace kiv
