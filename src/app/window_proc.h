// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's procedure: every event of the program comes here.
#pragma once

#include "platform/platform.h"

namespace kiv {

struct App;

void handleEvent(App& app, const Event& event);

}  // namespace kiv
