// SPDX-License-Identifier: GPL-3.0-or-later
// The window's timers: one table of ids, what starts them, what each tick does.
#pragma once

#include "context/timer_ids.h"

namespace kiv {

struct App;

void SetAllTimer(App& app);
void KillAllTimer(App& app);
void onTimer(App& app, uint32_t id);

}  // namespace kiv
