// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/window_actions.h"

#include "context/app.h"
#include "context/timer_ids.h"
#include "graphics/display_output.h"
#include "graphics/draw.h"

namespace kiv {

// Fades the display, unless it has no back buffer, and carries out the window's two exits:
// minimising does its work at once, while quitting only arms a timer for the loop.
void fadeOutDisplay(App& app, int step) {
  if (!app.display.backBuffer.empty()) fadeOut(app.display, step);
}

void minimiseToBackground(App& app) {
  fadeOutDisplay(app, app.geometry.halfResolutionSystem ? 3 : 1);
  suspendOutput(app.display);
  app.platform.window().minimise();
}

void requestQuit(App& app) {
  app.pointer.pressed = 0;
  app.loop().setTimer(TimerQuit, 0);
}

}  // namespace kiv
