#include <algorithm>

#include "app/app.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

constexpr int IndicatorTop = 12;  // the indicator's strongest level

}  // namespace

void paintScrollIndicator(App& app) {
  Layout& lay = app.layout;
  const Geometry& g = app.geometry;
  const ScrollList* list = activeList(app);
  if (!list) return;
  const ScrollLimits& limits =
      lay.viewMode == FolderView ? lay.folderLimits : lay.songLimits;
  if (lay.scrollIndicatorAlpha > 0 && list->minOffset != 0) {
    int length = limits.thumbLength;
    int centre = static_cast<int>(static_cast<long long>(g.screenHeight) * list->offset / list->minOffset);
    int top = centre - length / 2;
    fillPixelRect(app, app.skin.blackBrush, lay.pos.scrollIndicatorX, top, g.screenWidth, top + length,
                  lay.scrollIndicatorAlpha);
  }
  const PointerState& p = app.pointer;
  int before = lay.scrollIndicatorAlpha;
  if (!p.pressed && p.dragY == 0) lay.scrollIndicatorAlpha = std::max(before - 1, 0);
  else lay.scrollIndicatorAlpha = std::min(before + 1, IndicatorTop);
  if (lay.scrollIndicatorAlpha != before) lay.repaintNeeded = true;
}

}  // namespace kiv
