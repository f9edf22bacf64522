// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/layout.h"

#include <algorithm>

#include "context/app.h"
#include "screens/scroll_list.h"
#include "graphics/draw.h"
#include "screens/album_flow.h"
#include "screens/chrome.h"
#include "context/list_geometry.h"
#include "screens/player_layout.h"
#include "screens/player_screen.h"
#include "screens/screen_pen.h"
#include "screens/search_band.h"

namespace kiv {

namespace {

constexpr int ButtonsFromBottom = 44, CreditFromBottom = 13;
constexpr int ButtonMargin = 10, ConfirmButtonMargin = 30;
constexpr int BatteryFrameFromRight = 22, BatteryFillFromRight = 19;
constexpr int IndicatorFromRight = 6;

PlacedLabel placeOnButton(const Surface& label, int buttonX, int buttonTop, int bw, int bh, int s) {
  return {s * buttonX + (bw * s - label.width) / 2, s * buttonTop + (bh * s - label.height) / 2};
}

void paintMark(App& app, const RowMark& mark) {
  if (mark.active)
    fillPixelRect(app, app.skin.blackBrush, mark.x1, mark.y1, mark.x2, mark.y2, ListGeometry::MarkLevel);
}

}  // namespace

void computeStartupMetrics(App& app) {
  const Geometry& g = app.geometry;
  LayoutMetrics& m = app.lists.metrics;
  const int s = g.uiScale;
  m.labelFontHeight = ListGeometry::LabelTextHeight * s;
  m.smallFontHeight = ListGeometry::SmallTextHeight * s;
  m.listRowHeight = ListGeometry::RowHeight * s;
  m.trackRowHeight = ListGeometry::RowHeight * s;
  m.ringRows = std::max(g.screenWidth, g.screenHeight) / m.listRowHeight - 2;
  app.debug("ALmaximum %d", m.ringRows);
}

void computeLayout(App& app) {
  arrangeForRotation(app.geometry);
  const Geometry& g = app.geometry;
  LayoutPositions& p = app.lists.pos;
  CaptionPictures& cap = app.lists.captions;
  const int wt = g.touchWidth, ht = g.touchHeight, s = g.uiScale;
  const int bw = app.skin.buttonFrameWidth, bh = app.skin.buttonHeight;
  p.barTop = ht - ListGeometry::BarAreaHeight;
  p.buttonTop = ht - ButtonsFromBottom;
  p.backButtonX = ButtonMargin;
  p.middleButtonX = (wt - bw) / 2;
  p.rightButtonX = wt - bw - ButtonMargin;
  p.okButtonX = ConfirmButtonMargin;
  p.cancelButtonX = wt - bw - ConfirmButtonMargin;
  p.clockCentreX = wt / 2;
  p.firstIconX = wt - BatteryFrameFromRight;
  p.batteryX = wt - BatteryFillFromRight;
  p.creditY = ht - CreditFromBottom;
  p.scrollIndicatorX = s * (wt - IndicatorFromRight);
  cap.okAt = placeOnButton(cap.ok, p.okButtonX, p.buttonTop, bw, bh, s);
  cap.cancelAt = placeOnButton(cap.cancel, p.cancelButtonX, p.buttonTop, bw, bh, s);
  cap.nowPlayingAt = placeOnButton(cap.nowPlaying, p.middleButtonX, p.buttonTop, bw, bh, s);
  cap.quitAt = placeOnButton(cap.quit, p.rightButtonX, p.buttonTop, bw, bh, s);
  computePlayerLayout(app);
  attachSearchBand(app);
}

void composeCurrentView(App& app) {
  ListScreens& lists = app.lists;
  forgetSearchBand(app);
  if (lists.viewMode == ViewMode::AlbumFlowView) {
    composeAlbumFlow(app);
    return;
  }
  if (lists.viewMode == ViewMode::PlayerView) {
    clearBackBuffer(app.display, 0);
    paintPlayerScreen(app, 0);
    paintTopBar(app, 0);
    return;
  }
  clearBackBuffer(app.display, 255);
  paintListFrame(app);
  paintMark(app, lists.viewMode == ViewMode::SongListView ? lists.songMark : lists.folderMark);
}

void paintCurrentView(App& app) {
  if (!beginDraw(app.display)) return;
  composeCurrentView(app);
  endDraw(app.display);
}

void frameTick(App& app) {
  if (app.repaintNeeded) {
    app.repaintNeeded = false;
    app.lists.creditDrifting = false;  // until a list frame draws the credit
    paintCurrentView(app);
  } else if (app.lists.creditDrifting) {
    paintCreditBand(app);
  }
  glideStep(app);
}

}  // namespace kiv
