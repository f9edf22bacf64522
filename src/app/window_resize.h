// SPDX-License-Identifier: GPL-3.0-or-later
// A window that changed size laid out again at it: a new frame and back
// buffer, the sizes in units at the scale chosen at start, the layouts, and
// the current screen drawn again with its lists where they were.
#pragma once

#include "platform/platform.h"

namespace kiv {

struct App;

// Keeps the window's new size; a drag's many sizes count as the last.
void noteResize(App& app, const ResizeEvent& size);
// On the frame clock: lays out at the size kept, at most once a frame. A
// size too small for any layout keeps the last one, shown letterboxed.
void applyPendingResize(App& app);

}  // namespace kiv
