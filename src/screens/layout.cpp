// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/layout.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/find_keyboard.h"
#include "screens/scroll_list.h"
#include "context/list_geometry.h"
#include "screens/player_layout.h"
#include "screens/screen_table.h"
#include "screens/search_band.h"

namespace kiv {

namespace {

// Works out where the chrome of the list screens sits for the present size and rotation, and runs
// the work of each frame. Positions are kept in touch units, and those needed in pixels are
// multiplied by the UI scale. computeLayout first sets the portrait places, then the bar or the
// side column overwrites what differs, and the captions are centred on the result. A frame is
// composed through the screen table entry of the current view mode.
constexpr int ButtonsFromBottom = 44, CreditFromBottom = 13;
constexpr int ButtonMargin = 10, ConfirmButtonMargin = 30;
constexpr int BatteryFrameFromRight = 22, BatteryFillFromRight = 19;
constexpr int IndicatorFromRight = 6;
// Landscape: the column's margins around its buttons, and the band at the
// bottom the credit keeps.
constexpr int ColumnMargin = 5, ColumnTopGap = 4, CreditBand = 13;

// Takes the button in touch units and gives pixels. At scale 2, a button 100 wide at x 10 with a
// label 120 pixels wide gives 20 + (200 - 120) / 2 = 60.
PlacedLabel placeOnButton(const Surface& label, int buttonX, int buttonTop, int bw, int bh, int s) {
  return {s * buttonX + (bw * s - label.width) / 2, s * buttonTop + (bh * s - label.height) / 2};
}

// Portrait: the buttons side by side on the bar across the bottom.
void placeBottomBar(LayoutPositions& p, int wt, int ht) {
  p.listBarX = 0;
  p.listBarY = p.buttonTop;
  p.backButtonY = p.middleButtonY = p.rightButtonY = p.okButtonY = p.cancelButtonY = p.buttonTop;
  p.rowsRight = wt;
  p.rowsBottom = ht - ListGeometry::BarAreaHeight;
}

// Landscape: the buttons one above the other in a column at the right,
// below the song list's header, so that the rows keep the whole height.
// The quit question takes the middle place between its two buttons.
void placeSideColumn(LayoutPositions& p, int wt, int ht, int bw, int bh) {
  const int top = ListGeometry::TopBarHeight + ListGeometry::SongHeaderHeight;
  p.listBarX = wt - bw - 2 * ColumnMargin;
  p.listBarY = top;
  p.backButtonX = p.middleButtonX = p.rightButtonX = p.listBarX + ColumnMargin;
  p.okButtonX = p.cancelButtonX = p.listBarX + ColumnMargin;
  p.backButtonY = p.okButtonY = top + ColumnTopGap;
  // At least two button heights below the top button, so the middle one fits between on a low
  // screen. With the top at 100 and a height of 30, this is 160 or more and the middle lands at
  // 130 or below.
  p.rightButtonY = p.cancelButtonY = std::max(p.backButtonY + 2 * bh, ht - CreditBand - bh);
  p.middleButtonY = (p.backButtonY + p.rightButtonY) / 2;
  p.rowsRight = p.listBarX;
  p.rowsBottom = ht;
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
  // Taken from the longer side, so swapping width and height leaves the count as it is. A longer
  // side of 800 pixels with rows of 100 gives 6.
  m.ringRows = std::max(g.screenWidth, g.screenHeight) / m.listRowHeight - 2;
  app.debug("ALmaximum %d", m.ringRows);
}

void computeLayout(App& app) {
  // Must come first: the sizes read below are those of the arranged geometry.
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
  // Only an upright drawing gets the column, when it is wider than tall or too low for the bar. A
  // turned drawing keeps the bar at any size.
  p.landscape =
      g.drawRotation == Rotation::Upright && (wt > ht || ht < ListGeometry::PortraitLeastHeight);
  if (p.landscape)
    placeSideColumn(p, wt, ht, bw, bh);
  else
    placeBottomBar(p, wt, ht);
  p.rowsRightPixels = p.landscape ? s * p.rowsRight : g.screenWidth;
  p.scrollIndicatorX = s * (p.rowsRight - IndicatorFromRight);
  // The captions need the final button places, so they follow the choice between column and bar.
  cap.okAt = placeOnButton(cap.ok, p.okButtonX, p.okButtonY, bw, bh, s);
  cap.cancelAt = placeOnButton(cap.cancel, p.cancelButtonX, p.cancelButtonY, bw, bh, s);
  cap.nowPlayingAt = placeOnButton(cap.nowPlaying, p.middleButtonX, p.middleButtonY, bw, bh, s);
  cap.quitAt = placeOnButton(cap.quit, p.rightButtonX, p.rightButtonY, bw, bh, s);
  computePlayerLayout(app);
  attachSearchBand(app);
}

void composeCurrentView(App& app) {
  forgetSearchBand(app);
  screenFor(app.lists.viewMode).compose(app);
}

void paintCurrentView(App& app) {
  if (!beginDraw(app.display)) return;
  composeCurrentView(app);
  endDraw(app.display);
}

void frameTick(App& app) {
  if (app.repaintNeeded) {
    // Cleared before painting, because painting may ask for the next frame, as the drifting credit
    // line does. Clearing it afterwards would lose that request.
    app.repaintNeeded = false;
    app.lists.creditDrifting = false;  // until a list frame draws the credit
    paintCurrentView(app);
  } else if (app.lists.creditDrifting) {
    paintCreditBand(app);
  }
  glideStep(app);
  tickFindKeyboard(app);
}

}  // namespace kiv
