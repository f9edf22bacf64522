// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

// The credit stands still while its offset counts down from the start value
// to 0, then drifts left by this much per frame until it has left.
constexpr double CreditDrift = 0.5;

void paintCreditLine(App& app) {
  ListScreens& lists = app.lists;
  const int s = app.geometry.uiScale;
  int x = lists.creditOffset > 0 ? 0 : static_cast<int>(lists.creditOffset);
  blitPicture(app, app.skin.creditLine, (lists.pos.listBarX + x) * s, lists.pos.creditY * s, BlitKeyed,
              lists.bottomBarAlpha);
  if (lists.creditOffset > -(app.geometry.touchWidth / 2)) {
    lists.creditOffset -= CreditDrift;
    app.repaintNeeded = true;
  }
}

void paintMark(App& app, const RowMark& mark) {
  if (mark.active)
    fillPixelRect(app, app.skin.blackBrush, mark.x1, mark.y1, mark.x2, mark.y2, ListGeometry::MarkLevel);
}

}  // namespace

void paintListFrame(App& app, void (*paintRows)(App&), const ScrollLimits& limits, const RowMark& mark) {
  clearBackBuffer(app.display, 255);
  paintRows(app);
  paintScrollIndicator(app, limits);
  paintTopBar(app, 0);
  paintBottomBar(app, 0);
  paintCreditLine(app);
  paintMark(app, mark);
}

}  // namespace kiv
