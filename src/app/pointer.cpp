// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "context/app.h"
#include "screens/scroll_list.h"
#include "device/power.h"
#include "context/list_geometry.h"
#include "screens/scroll_limits.h"
#include "screens/album_flow.h"
#include "screens/list_touch.h"
#include "screens/player_touch.h"
#include "playback/playback.h"
#include "playback/song_moves.h"

namespace kiv {

namespace {

// Below this speed (px/s) on both of the last two moves a release drops the
// motion, as it does when the finger rested longer than the list limit.
constexpr double SlowSpeed = 60.0;
constexpr uint32_t ListRestLimitMs = 150;
constexpr uint32_t AlbumSwipeRestLimitMs = 150;
// A horizontal swipe this long on the player changes the album; it counts
// only between the top and bottom margins, below the top bar band. Vertical
// swipes at the sides open the album flow, within the same margins.
constexpr double AlbumSwipeDistance = 100;
constexpr int SwipeMargin = 50;
constexpr int SwipeBandBelowTopBars = 16;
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

// The pressed row follows a finger that stays near the press; one that
// drifts 10 units lets it go.
void followOrReleaseRow(App& app, int x, int y) {
  const PointerState& p = app.pointer;
  bool near = std::abs(p.pressX - x) < RowDriftLimit && std::abs(p.pressY - y) < RowDriftLimit;
  if (isListView(app.lists.viewMode)) {
    if (near)
      followPressedRow(app, x, y);
    else
      releasePressedRow(app);
  } else if (app.lists.viewMode == ViewMode::PlayerView && app.nowPlaying.trackListShown) {
    if (near)
      followPressedTrackRow(app, y);
    else {
      app.pointer.rowPressed = 0;
      app.nowPlaying.trackMark = RowMark{};
    }
  } else if (app.lists.viewMode == ViewMode::AlbumFlowView && !near) {
    app.flowScreen.infoMark = RowMark{};
  }
}

// A long horizontal swipe over the cover changes the album.
void playerSwipes(App& app, int y) {
  const PointerState& p = app.pointer;
  const Geometry& g = app.geometry;
  if (app.nowPlaying.trackListShown || y <= SwipeMargin || y >= g.touchHeight - SwipeMargin) return;
  if (y <= 2 * ListGeometry::TopBarHeight + SwipeBandBelowTopBars)
    return;  // twice the top bar, touch units
  // Each album move stops the glides, so the swipe starts afresh.
  if (p.dragX < -AlbumSwipeDistance)
    previousAlbum(app);
  else if (p.dragX > AlbumSwipeDistance)
    nextAlbum(app);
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
  followOrReleaseRow(app, x, y);
  if (app.lists.viewMode == ViewMode::AlbumFlowView) {
    dragAlbumFlow(app, x);
  } else if (app.lists.viewMode == ViewMode::PlayerView) {
    playerSwipes(app, y);
    if (!app.nowPlaying.trackListShown && y > SwipeMargin && y < app.geometry.touchHeight - SwipeMargin)
      swipeIntoAlbumFlow(app, x);
  }
  app.repaintNeeded = true;
}

void onPointerRelease(App& app, int x, int y) {
  PointerState& p = app.pointer;
  restartBacklightTimers(app);
  // The release is a pointer event too: a finger that rested before lifting
  // has a long interval and leaves no glide.
  if (p.pressed) p.moveInterval = p.eventTick - p.lastMoveTick;
  if (ScrollList* list = activeList(app)) {
    // The album flow's panel springs back over the touch height: it is
    // drawn turned on a landscape screen.
    bool flow = app.lists.viewMode == ViewMode::AlbumFlowView;
    if (list->overscrolled)
      springBack(p, *list, flow ? app.geometry.touchHeight : app.geometry.screenHeight);
    else if (slowOnY(p, ListRestLimitMs))
      p.dragY = 0, p.dragTimeY = 0;
  } else if (app.lists.viewMode == ViewMode::AlbumFlowView && !app.flowScreen.infoPanelOpen &&
             slowOnX(p, FlowRestLimitMs)) {
    app.debug("reset X %f %f %d", p.speedX, p.previousSpeedX, static_cast<int>(p.moveInterval));
    p.dragX = 0;
    p.dragTimeX = 0;
  } else if (app.lists.viewMode == ViewMode::PlayerView && slowOnX(p, AlbumSwipeRestLimitMs)) {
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
