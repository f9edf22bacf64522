// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/scroll_limits.h"

#include "context/app.h"
#include "screens/scroll_list.h"

namespace kiv {

// Works out a list's resting and drag limits in touch units from row heights in pixels. With 100
// rows of 80, screen height 800, touch height 400, scale 2 and no margin, lowest is (400 - 8000) /
// 2 = -3800, the drag range -3900 to 100 and the thumb 640000 / 3900 = 164. setListLimits stores
// the result with the caller and copies it into the list.
ScrollLimits scrollLimits(int rows, int rowHeight, int extraMargin, const Geometry& g) {
  ScrollLimits limits;
  if (rowHeight <= 0 || g.uiScale <= 0) return limits;
  // With screen height 800 and rows of 80, fewer than 7 rows keep the default limits.
  if (rows < g.screenHeight / rowHeight - 3) return limits;
  // 64-bit: a list of many thousand songs at scale 2 leaves int range.
  long long lowest =
      (g.screenHeight / 2 - static_cast<long long>(rows) * rowHeight - extraMargin) / g.uiScale;
  limits.lowest = static_cast<int>(lowest);
  limits.minOffset = static_cast<int>(lowest - g.touchHeight / 4);
  limits.maxOffset = g.touchHeight / 4;
  long long span = g.touchHeight / 4 - lowest;
  limits.thumbLength =
      span > 0 ? static_cast<int>(static_cast<long long>(g.screenHeight) * g.screenHeight / span)
               : g.screenHeight;
  return limits;
}

void setListLimits(App& app, ScrollLimits& limits, ScrollList& list, int rows, const char* countName) {
  limits = scrollLimits(rows, app.lists.metrics.listRowHeight, 0, app.geometry);
  app.debug("mY=%d bY=%d", limits.lowest, app.lists.pos.buttonTop);
  app.debug("%s=%d mc=%d", countName, rows, limits.lowest);
  applyScrollLimits(list, limits);
}

}  // namespace kiv
