// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window manager looks after the X display's windows: only then
// can a window go to the background.
#pragma once

// Xlib's display, without its macros in every file that asks.
struct _XDisplay;

namespace kiv {

// The window manager's check window (EWMH): the root names it, and it
// names itself. A manager that died leaves the root naming a window that
// is gone or names nothing.
bool x11WindowManagerRuns(_XDisplay* display);

}  // namespace kiv
