// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "context/app.h"
#include "screens/scroll_list.h"
#include "device/power.h"
#include "screens/list_touch.h"
#include "screens/player_touch.h"
#include "screens/screen_table.h"
#include "playback/playback.h"

namespace kiv {

namespace {

// Below this speed (px/s) on both of the last two moves a release drops the
// motion, as it does when the finger rested longer than the list limit.
constexpr double SlowSpeed = 60.0;
constexpr uint32_t ListRestLimitMs = 150;
// A finger that drifts this far from the press lets go of the pressed row.
constexpr int RowDriftLimit = 10;

bool slowOnY(const PointerState& p, uint32_t limitMs) {
  return (p.speedY < SlowSpeed && p.previousSpeedY < SlowSpeed) || p.moveInterval > limitMs;
}
bool slowOnX(const PointerState& p, uint32_t limitMs) {
  return (p.speedX < SlowSpeed && p.previousSpeedX < SlowSpeed) || p.moveInterval > limitMs;
}

// The volume follows the finger along the bar, 0 left of it, 100 right.
void dragVolume(App& app, int x, int y) {
  const NowPlayingScreen& np = app.nowPlaying;
  const int length = app.skin.volumeBarWidth;
  if (!inVolumeBand(app, y) || length <= 0) return;
  int along = std::clamp(x - np.at.volumeX, 0, length);
  int volume = along * 100 / length;
  app.settings.MusicVolume = static_cast<uint32_t>(volume);
  setVolume(app, volume);
}

// The thumb follows the finger; the target and the time labels follow only
// when the place on the bar changed. The seek itself waits for the release.
void dragSeek(App& app, int x, int y) {
  const NowPlayingScreen& np = app.nowPlaying;
  PointerState& p = app.pointer;
  if (!inSeekBand(app, y) || np.seekBarLength <= 0) return;
  int along = std::clamp(x - np.seekX, 0, np.seekBarLength);
  if (along != p.lastSeekX) {
    app.playback.SeekTarget = static_cast<int32_t>(static_cast<int64_t>(app.playback.DurationSeconds) *
                                                   along / np.seekBarLength);
    showTime(app, app.playback.SeekTarget);
    p.lastSeekX = along;
  }
  app.keys.seekThumbX = np.seekX + along - (np.seekThumbWidth / 2) / app.geometry.uiScale;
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

void cancelPointerPress(App& app) {
  PointerState& p = app.pointer;
  if (p.pressed) {
    ScrollList* list = activeList(app);
    if (list && list->overscrolled)
      springBack(p, *list, app.geometry.screenHeight);
    else
      stopGlide(p);
  }
  p.pressed = 0;
  p.volumeDragging = 0;
  app.keys.seeking = 0;
  endListPress(app);
}

void onPointerPress(App& app, int x, int y) {
  wakeOnInput(app);
  handlePress(app, x, y);
  app.repaintNeeded = true;
}

void onPointerMove(App& app, int x, int y) {
  PointerState& p = app.pointer;
  if (p.volumeDragging || app.keys.seeking) {
    if (p.volumeDragging)
      dragVolume(app, x, y);
    else
      dragSeek(app, x, y);
    app.repaintNeeded = true;
    return;
  }
  if (!p.pressed) return;
  uint32_t now = p.eventTick;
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
  app.debug("cTn=%d dX=%f tX=%d dY=%f tY=%d", app.queue.QueueIndex, p.dragX, p.dragTimeX, p.dragY,
            p.dragTimeY);
  p.lastMoveTick = now;
  if (ScrollList* list = activeList(app)) scrollList(p, *list, dY);
  p.lastY = y;
  p.lastX = x;
  bool near = std::abs(p.pressX - x) < RowDriftLimit && std::abs(p.pressY - y) < RowDriftLimit;
  screenFor(app.lists.viewMode).move(app, x, y, near);
  app.repaintNeeded = true;
}

void onPointerRelease(App& app, int x, int y) {
  PointerState& p = app.pointer;
  restartBacklightTimers(app);
  // The release is a pointer event too: a finger that rested before lifting
  // has a long interval and leaves no glide.
  if (p.pressed) p.moveInterval = p.eventTick - p.lastMoveTick;
  const ScreenEntry& screen = screenFor(app.lists.viewMode);
  if (ScrollList* list = screen.scrollList(app)) {
    if (list->overscrolled)
      springBack(p, *list,
                 screen.springsOverTouchHeight ? app.geometry.touchHeight : app.geometry.screenHeight);
    else if (slowOnY(p, ListRestLimitMs))
      p.dragY = 0, p.dragTimeY = 0;
  } else if (screen.sideRestLimitMs != 0 && slowOnX(p, screen.sideRestLimitMs)) {
    app.debug("reset X %f %f %d", p.speedX, p.previousSpeedX, static_cast<int>(p.moveInterval));
    p.dragX = 0;
    p.dragTimeX = 0;
  }
  handleRelease(app, x, y);
  p.pressed = 0;
  endListPress(app);
  app.repaintNeeded = true;
}

void onPointer(App& app, const PointerEvent& e) {
  TouchPoint point = mapTouchPoint(app.geometry, e.x, e.y);
  app.pointer.eventTick = e.timeMs ? *e.timeMs : app.platform.clock().tickCount();
  switch (e.phase) {
    case PointerPhase::Down: onPointerPress(app, point.x, point.y); break;
    case PointerPhase::Move: onPointerMove(app, point.x, point.y); break;
    case PointerPhase::Up: onPointerRelease(app, point.x, point.y); break;
  }
}

}  // namespace kiv
