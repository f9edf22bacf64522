// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything on the screens sits, and the frame of the current view.
#pragma once

namespace kiv {

struct App;

// The text heights, row heights and ring size, after the geometry is known.
void computeStartupMetrics(App& app);
// Every chrome position from the touch size and the skin.
void computeLayout(App& app);

// Paints one frame of the current view and presents it.
void paintCurrentView(App& app);
// The same into the back buffer only, as the first showing fades it in.
void composeCurrentView(App& app);
// The frame timer's work: redraw when asked, then one glide step.
void frameTick(App& app);

}  // namespace kiv
