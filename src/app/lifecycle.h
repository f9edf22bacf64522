// SPDX-License-Identifier: GPL-3.0-or-later
// The life of the main window: its creation and start-up steps, the first
// showing and every return to the front, and the ordered shutdown.
#pragma once

namespace kiv {

struct App;

// The window's creation message: start-up, then the workers.
void onCreate(App& app);
// The start-up steps in their fixed order; false when start-up failed.
bool initialiseMainWindow(App& app);
void showMainWindow(App& app);
void shutdownApplication(App& app);
// The close once the display has gone away: the same steps but the fade
// and the display's close, which would reach it.
void shutdownWithoutDisplay(App& app);

}  // namespace kiv
