// SPDX-License-Identifier: GPL-3.0-or-later
// The chrome the list views share: status bar, bottom bar with its quit
// question, scroll indicator, and the frame of a list view around them.
// Each painter also advances its own fade by one frame and asks for the
// next frame while it is still moving. x shifts a layer during a slide;
// x <= -screenWidth hides it.
#pragma once

namespace kiv {

struct App;
struct RowMark;
struct ScrollLimits;

void paintTopBar(App& app, int x);
void paintBottomBar(App& app, int x);
// Shows where the shown list stands within its limits.
void paintScrollIndicator(App& app, const ScrollLimits& limits);
// The list's rows on white, then the chrome, the credit and the pressed
// row's mark.
void paintListFrame(App& app, void (*paintRows)(App&), const ScrollLimits& limits, const RowMark& mark);

}  // namespace kiv
