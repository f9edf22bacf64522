// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/layout.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

// The credit stands still while its offset counts down from the start value
// to 0, then drifts left by this much per frame until it has left.
constexpr double CreditDrift = 0.5;

// From the left edge to the credit's right end where it starts (the bar's
// column in landscape): it only ever moves left from there.
struct CreditBand {
  int y = 0, width = 0, height = 0;
};

CreditBand creditBand(const App& app) {
  const Display& d = app.display;
  const Surface& credit = app.skin.creditLine;
  CreditBand b;
  const int s = app.geometry.uiScale;
  b.y = app.lists.pos.creditY * s;
  b.width = std::clamp(app.lists.pos.listBarX * s + credit.width, 0, d.viewWidth);
  b.height = std::clamp(credit.height, 0, std::max(0, d.viewHeight - b.y));
  return b;
}

// Visits the band's view pixels row by row with the matching place in a
// band-sized buffer.
template <typename Visit>
void eachBandPixel(Display& d, const CreditBand& b, std::vector<uint16_t>& buffer, Visit visit) {
  buffer.resize(size_t(b.width) * b.height);
  auto* origin = reinterpret_cast<char*>(d.viewOrigin);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      visit(*reinterpret_cast<uint16_t*>(origin + x * d.viewXStep + (b.y + y) * d.viewYStep),
            buffer[size_t(y) * b.width + x]);
}

int creditX(const ListScreens& lists) {
  return lists.creditOffset > 0 ? 0 : static_cast<int>(lists.creditOffset);
}

void advanceCredit(App& app) {
  ListScreens& lists = app.lists;
  lists.creditDrifting = lists.creditOffset > -(app.geometry.touchWidth / 2);
  if (lists.creditDrifting) lists.creditOffset -= CreditDrift;
}

void paintCreditLine(App& app) {
  ListScreens& lists = app.lists;
  const int s = app.geometry.uiScale;
  const CreditBand band = creditBand(app);
  eachBandPixel(app.display, band, lists.creditUnder,
                [](uint16_t view, uint16_t& kept) { kept = view; });
  lists.creditShownX = creditX(lists);
  blitPicture(app, app.skin.creditLine, (lists.pos.listBarX + lists.creditShownX) * s,
              lists.pos.creditY * s, BlitKeyed, lists.bottomBarAlpha);
  eachBandPixel(app.display, band, lists.creditShown,
                [](uint16_t view, uint16_t& kept) { kept = view; });
  advanceCredit(app);
}

// Whether the band still shows what the credit's last frame left there.
bool bandAsShown(App& app) {
  bool same = true;
  eachBandPixel(app.display, creditBand(app), app.lists.creditShown,
                [&same](uint16_t view, uint16_t& kept) { same = same && view == kept; });
  return same;
}

void paintMark(App& app, const RowMark& mark) {
  if (mark.active)
    fillPixelRect(app, app.skin.blackBrush, mark.x1, mark.y1, mark.x2, mark.y2, ListGeometry::MarkLevel);
}

}  // namespace

void paintListFrame(App& app, void (*paintRows)(App&), const ScrollLimits& limits, const RowMark& mark) {
  clearBackBuffer(app.display, 255);
  paintRows(app);
  paintScrollIndicator(app, limits);
  paintTopBar(app, 0);
  paintBottomBar(app, 0);
  paintCreditLine(app);
  paintMark(app, mark);
}

void paintCreditBand(App& app) {
  ListScreens& lists = app.lists;
  // Standing, or between two whole pixels: nothing to show.
  if (creditX(lists) == lists.creditShownX) {
    advanceCredit(app);
    return;
  }
  const RowMark& mark = lists.viewMode == ViewMode::SongListView ? lists.songMark : lists.folderMark;
  // A mark lies over the credit; another screen or a frame drawn past
  // this one leaves nothing to redraw a band of.
  if (mark.active || !bandAsShown(app)) {
    lists.creditDrifting = false;
    paintCurrentView(app);
    return;
  }
  if (!beginDraw(app.display)) return;
  eachBandPixel(app.display, creditBand(app), lists.creditUnder,
                [](uint16_t& view, uint16_t kept) { view = kept; });
  paintCreditLine(app);
  endDraw(app.display);
}

}  // namespace kiv
