// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"
#include "screens/scroll_list.h"

namespace kiv {

namespace {

// Draws the current list's scroll thumb, then steps its level for the next frame: up by one while
// the finger is down or a glide runs, otherwise down by one to 0. Painting itself drives the fade,
// so a changed level asks for another repaint.
constexpr int IndicatorTop = 12;  // the indicator's strongest level

}  // namespace

void paintScrollIndicator(App& app, const ScrollLimits& limits) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const ScrollList* list = activeList(app);
  if (!list) return;
  // A minOffset of 0 would make the division below fail.
  if (lists.scrollIndicatorAlpha > 0 && list->minOffset != 0) {
    int length = limits.thumbLength;
    // Offset and minOffset are both negative down the list, so screen height 800, offset -500 and
    // minOffset -2000 give centre 200.
    int centre =
        static_cast<int>(static_cast<long long>(g.screenHeight) * list->offset / list->minOffset);
    int top = centre - length / 2;
    fillPixelRect(app, app.skin.blackBrush, lists.pos.scrollIndicatorX, top, lists.pos.rowsRightPixels,
                  top + length, lists.scrollIndicatorAlpha);
  }
  const PointerState& p = app.pointer;
  int before = lists.scrollIndicatorAlpha;
  if (!p.pressed && p.dragY == 0)
    lists.scrollIndicatorAlpha = std::max(before - 1, 0);
  else
    lists.scrollIndicatorAlpha = std::min(before + 1, IndicatorTop);
  if (lists.scrollIndicatorAlpha != before) app.repaintNeeded = true;
}

}  // namespace kiv
