// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/scroll_list.h"

#include "context/app.h"
#include "screens/scroll_limits.h"
#include "screens/screen_table.h"

namespace kiv {

namespace {

// Each step covers the drag's distance per this many ms of its duration,
// and the glide loses a tenth of its speed per step.
constexpr int GlideWindowMs = 150;
constexpr double GlideDecay = 0.9;

}  // namespace

void applyScrollLimits(ScrollList& list, const ScrollLimits& limits) {
  list.offset = 0;
  list.lowest = limits.lowest;
  list.minOffset = limits.minOffset;
  list.maxOffset = limits.maxOffset;
  list.overscrolled = false;
}

ScrollList* activeList(App& app) { return screenFor(app.lists.viewMode).scrollList(app); }

void stopGlide(PointerState& p) {
  p.dragX = p.dragY = 0;
  p.dragTimeX = p.dragTimeY = 0;
}

void startDrag(App& app, int x, int y) {
  PointerState& p = app.pointer;
  p.pressed = 1;
  p.pressX = x;
  p.lastY = p.pressY = y;
  p.lastX = x;
  p.lastMoveTick = p.eventTick;
  stopGlide(p);
}

void scrollList(PointerState& p, ScrollList& list, int d) {
  if (list.lowest == 0) return;
  list.offset -= d;
  if (list.offset < list.minOffset) list.offset = list.minOffset;
  if (list.offset > list.maxOffset) list.offset = list.maxOffset;
  if (!p.pressed && list.overscrolled) {
    bool crossedTop = p.dragY > 0 && list.offset < 0;
    bool crossedEnd = p.dragY < 0 && list.offset > list.lowest;
    if (crossedTop || crossedEnd) {
      list.offset = crossedTop ? 0 : list.lowest;
      p.dragY = 0;
      p.dragTimeY = 0;
      list.overscrolled = false;
    }
    return;
  }
  if (list.offset >= list.lowest && list.offset <= 0) {
    list.overscrolled = false;
  } else {
    list.overscrolled = true;
    // A glide that just ran past an end turns round; the branch above then
    // stops it exactly at the end.
    if (!p.pressed) p.dragY = -p.dragY;
  }
}

bool glideListStep(PointerState& p, ScrollList& list) {
  if (p.dragY == 0) return false;
  int step = p.dragTimeY == 0 ? 0 : static_cast<int>(p.dragY * GlideWindowMs / p.dragTimeY);
  if (step == 0) {
    stopGlide(p);
    list.overscrolled = false;
    // A glide that dies out past an end must not leave the list resting there.
    if (list.offset > 0) list.offset = 0;
    if (list.offset < list.lowest) list.offset = list.lowest;
    return false;
  }
  scrollList(p, list, step);
  p.dragY *= GlideDecay;
  return true;
}

bool glideShownList(App& app) {
  PointerState& p = app.pointer;
  if (p.pressed) return false;
  ScrollList* list = activeList(app);
  if (!list || !glideListStep(p, *list)) return false;
  app.repaintNeeded = true;
  return true;
}

void glideStep(App& app) { screenFor(app.lists.viewMode).glideStep(app); }

}  // namespace kiv
