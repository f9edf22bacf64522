#include "app/pointer.h"

#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "device/power.h"
#include "screens/scroll_limits.h"
#include "screens/album_flow.h"
#include "screens/list_touch.h"

namespace kiv {

namespace {

// Below this speed (px/s) on both of the last two moves a release drops the
// motion, as it does when the finger rested longer than the list limit.
constexpr double SlowSpeed = 60.0;
constexpr uint32_t ListRestLimitMs = 150;
constexpr uint32_t FlowRestLimitMs = 500;
// Now playing takes vertical swipes only this far from the top and bottom.
constexpr int SwipeBandMargin = 50;
// A finger that drifts this far from the press lets go of the pressed row.
constexpr int RowDriftLimit = 10;

bool slowOnY(const PointerState& p, uint32_t limitMs) {
  return (p.speedY < SlowSpeed && p.previousSpeedY < SlowSpeed) || p.moveInterval > limitMs;
}

bool slowOnX(const PointerState& p, uint32_t limitMs) {
  return (p.speedX < SlowSpeed && p.previousSpeedX < SlowSpeed) || p.moveInterval > limitMs;
}

// Sets up the glide that carries an overscrolled list back to its end.
void springBack(PointerState& p, ScrollList& list, int height) {
  int o = list.offset;
  if (o > 0) {
    p.dragY = o;
    p.dragTimeY = height - o;
  } else if (o < list.lowest) {
    p.dragY = o - list.lowest;
    p.dragTimeY = height + (o - list.lowest);
  } else {
    list.overscrolled = false;
  }
}

}  // namespace

void applyScrollLimits(ScrollList& list, const ScrollLimits& limits) {
  list.offset = 0;
  list.lowest = limits.lowest;
  list.minOffset = limits.minOffset;
  list.maxOffset = limits.maxOffset;
  list.overscrolled = false;
}

ScrollList* activeList(App& app) {
  switch (app.lists.viewMode) {
    case ViewMode::FolderView: return &app.pointer.folderList;
    case ViewMode::SongListView: return &app.pointer.songList;
    default: return nullptr;  // the player's and the album flow's panels come with them
  }
}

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
  p.lastMoveTick = app.platform.clock().tickCount();
  stopGlide(p);
}

void cancelPointerPress(App& app) {
  PointerState& p = app.pointer;
  if (p.pressed) {
    ScrollList* list = activeList(app);
    if (list && list->overscrolled) springBack(p, *list, app.geometry.screenHeight);
    else stopGlide(p);
  }
  p.pressed = 0;
  p.volumeDragging = 0;
  endListPress(app);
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

void onPointerPress(App& app, int x, int y) {
  PointerState& p = app.pointer;
  p.pointerX = x;
  p.pointerY = y;
  handlePress(app, x, y);
  app.repaintNeeded = true;
}

void onPointerMove(App& app, int x, int y) {
  PointerState& p = app.pointer;
  p.pointerX = x;
  p.pointerY = y;
  if (!p.pressed) return;  // the volume and seek drags arrive with the player screen
  uint32_t now = app.platform.clock().tickCount();
  p.moveInterval = now - p.lastMoveTick;
  int dY = p.lastY - y, dX = p.lastX - x;
  p.previousSpeedY = p.speedY;
  p.previousSpeedX = p.speedX;
  if (p.moveInterval != 0) {
    p.speedY = std::fabs(dY * 1000.0 / p.moveInterval);
    p.speedX = std::fabs(dX * 1000.0 / p.moveInterval);
  } else {
    p.speedY = p.speedX = 0;
  }
  if ((dY > 0 && p.dragY < 0) || (dY < 0 && p.dragY > 0)) {
    p.dragY = 0;
    p.dragTimeY = 0;
  }
  if ((dX > 0 && p.dragX < 0) || (dX < 0 && p.dragX > 0)) {
    p.dragX = 0;
    p.dragTimeX = 0;
  }
  p.dragY += dY;
  p.dragTimeY += static_cast<int>(p.moveInterval);
  p.dragX += dX;
  p.dragTimeX += static_cast<int>(p.moveInterval);
  app.debug("cTn=%d dX=%f tX=%d dY=%f tY=%d", 0, p.dragX, p.dragTimeX, p.dragY, p.dragTimeY);
  p.lastMoveTick = now;
  if (ScrollList* list = activeList(app)) scrollList(p, *list, dY);
  p.lastY = y;
  p.lastX = x;
  if (isListView(app.lists.viewMode)) {
    if (std::abs(p.pressX - x) < RowDriftLimit && std::abs(p.pressY - y) < RowDriftLimit)
      followPressedRow(app, x, y);
    else
      releasePressedRow(app);
  } else if (app.lists.viewMode == ViewMode::AlbumFlowView) {
    dragAlbumFlow(app, x);
  } else if (app.lists.viewMode == ViewMode::PlayerView && !app.nowPlaying.trackListShown &&
             y > SwipeBandMargin && y < app.geometry.touchHeight - SwipeBandMargin) {
    swipeIntoAlbumFlow(app, x);
  }
  app.repaintNeeded = true;
}

void onPointerRelease(App& app, int x, int y) {
  PointerState& p = app.pointer;
  restartBacklightTimers(app);
  // The release is a pointer event too: a finger that rested before lifting
  // has a long interval and leaves no glide.
  if (p.pressed) p.moveInterval = app.platform.clock().tickCount() - p.lastMoveTick;
  if (ScrollList* list = activeList(app)) {
    if (list->overscrolled) springBack(p, *list, app.geometry.screenHeight);
    else if (slowOnY(p, ListRestLimitMs)) p.dragY = 0, p.dragTimeY = 0;
  } else if (app.lists.viewMode == ViewMode::AlbumFlowView && !app.flowScreen.infoPanelOpen && slowOnX(p, FlowRestLimitMs)) {
    app.debug("reset X %f %f %d", p.speedX, p.previousSpeedX, static_cast<int>(p.moveInterval));
    p.dragX = 0;
    p.dragTimeX = 0;
  }
  handleRelease(app, x, y);
  p.pressed = 0;
  p.volumeDragging = 0;
  endListPress(app);
  app.repaintNeeded = true;
}

void onPointer(App& app, const PointerEvent& e) {
  TouchPoint point = mapTouchPoint(app.geometry, e.x, e.y);
  switch (e.phase) {
    case PointerPhase::Down: onPointerPress(app, point.x, point.y); break;
    case PointerPhase::Move: onPointerMove(app, point.x, point.y); break;
    case PointerPhase::Up: onPointerRelease(app, point.x, point.y); break;
  }
}

}  // namespace kiv
