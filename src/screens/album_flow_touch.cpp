// SPDX-License-Identifier: GPL-3.0-or-later
// The flow under the finger: its two buttons, taps on the covers and the
// info panel, and the double tap in the bottom strip that leaves.
#include "context/app.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/album_flow_parts.h"
#include "screens/album_info_panel.h"
#include "screens/screen_table.h"
#include "screens/scroll_list.h"
#include "screens/tap_rules.h"
#include "screens/touch_targets.h"

namespace kiv {

namespace {

constexpr int ButtonMargin = 6;
constexpr int BottomStrip = 50;  // touch units: the double tap that leaves

TouchRect playRect(const App& app) {
  const int s = app.geometry.uiScale, ht = app.geometry.touchHeight;
  const Surface& play = app.skin.flowPlay;
  return {0, (s * (ht - ButtonMargin) - play.height) / s, (ButtonMargin * s + play.width) / s, ht};
}

TouchRect infoRect(const App& app) {
  const int s = app.geometry.uiScale, wt = app.geometry.touchWidth, ht = app.geometry.touchHeight;
  return {(s * (wt - ButtonMargin) - app.skin.flowInfo.width) / s, playRect(app).y1, wt, ht};
}

// A tap on the open panel: the pressed row plays its song, anywhere off
// the panel closes it.
void tapInfoPanel(App& app, int x, int y, int pressedRow) {
  AlbumFlowScreen& f = app.flowScreen;
  if (!onAlbumInfoPanel(app, x, y)) {
    f.infoPanelOpen = false;
    return;
  }
  int row = albumInfoRowAt(app, x, y);
  if (row < 0 || row != pressedRow) return;
  playFromAlbumFlow(app, std::string(f.FolderSongList[static_cast<size_t>(row)]),
                    f.flowIndex == f.playingAlbum, f.flowIndex < f.playingAlbum);
  f.playingAlbum = f.flowIndex;
}

void pressAlbumFlow(App& app, int x, int y) {
  AlbumFlowScreen& f = app.flowScreen;
  if (playRect(app).contains(x, y)) {
    f.playPressed = true;
  } else if (infoRect(app).contains(x, y)) {
    f.infoPressed = true;
  } else {
    startDrag(app, x, y);
    if (f.flowMotion != 0) settleFlow(app);  // a touch stops a fling
    if (f.infoPanelOpen) {
      int row = albumInfoRowAt(app, x, y);
      f.infoMark = row >= 0 ? RowMark{true, row} : RowMark{};
    }
  }
}

// A finger that drifts off the press lets the pressed panel row go.
void moveOnAlbumFlow(App& app, int x, int, bool near) {
  if (!near) app.flowScreen.infoMark = RowMark{};
  dragAlbumFlow(app, x);
}

ScrollList* panelRows(App& app) {
  return app.flowScreen.infoPanelOpen ? &app.pointer.infoPanelList : nullptr;
}

void releaseAlbumFlow(App& app, int x, int y) {
  AlbumFlowScreen& f = app.flowScreen;
  bool play = f.playPressed, info = f.infoPressed;
  int pressedRow = f.infoMark.active ? f.infoMark.row : -1;
  f.playPressed = f.infoPressed = false;
  f.infoMark = RowMark{};
  if (play) {
    if (playRect(app).contains(x, y)) togglePause(app);
    return;
  }
  if (info) {
    if (infoRect(app).contains(x, y)) flipAlbumInfoPanel(app);
    return;
  }
  const PointerState& p = app.pointer;
  if (!isTap(p.pressX, p.pressY, app.lists.pressTick, x, y, p.eventTick)) return;
  const int u = app.geometry.uiScale, wt = app.geometry.touchWidth;
  bool inStrip = y > app.geometry.touchHeight - BottomStrip;
  if (secondOfDoubleTap(f.taps, x, y, p.eventTick) && inStrip && !f.infoPanelOpen) {
    leaveAlbumFlow(app);
    return;
  }
  if (f.infoPanelOpen) {
    tapInfoPanel(app, x, y, pressedRow);
    return;
  }
  if (f.albumCount == 0) return;
  // The strip below the covers belongs to the double tap.
  const AlbumEntry& c = flow::entry(app, f.centreAlbum);
  if (inStrip || y <= c.y / u) {
    settleFlow(app);
  } else if (x < c.x / u) {
    moveToPreviousAlbum(app, false);
  } else if (x >= wt - c.x / u) {
    moveToNextAlbum(app, false);
  } else {
    flipAlbumInfoPanel(app);
  }
}

}  // namespace

std::vector<TouchTarget> albumFlowTouchTargets(const App& app) {
  return {{"flow play", playRect(app)}, {"flow info", infoRect(app)}};
}

const ScreenEntry AlbumFlowEntry{pressAlbumFlow, moveOnAlbumFlow, releaseAlbumFlow, composeAlbumFlow,
                                 flowGlideStep,  panelRows,       FlowRestLimitMs,  true};

}  // namespace kiv
