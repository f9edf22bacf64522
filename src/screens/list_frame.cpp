// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/folder_picture.h"
#include "screens/screen_pen.h"
#include "screens/song_list.h"

namespace kiv {

namespace {

// The credit stands still while its offset counts down from the start value
// to 0, then drifts left by this much per frame until it has left.
constexpr double CreditDrift = 0.5;

void paintCreditLine(App& app) {
  ListScreens& lists = app.lists;
  const int s = app.geometry.uiScale;
  int x = lists.creditOffset > 0 ? 0 : static_cast<int>(lists.creditOffset);
  blitPicture(app, app.skin.creditLine, x * s, lists.pos.creditY * s, BlitKeyed, lists.bottomBarAlpha);
  if (lists.creditOffset > -(app.geometry.touchWidth / 2)) {
    lists.creditOffset -= CreditDrift;
    app.repaintNeeded = true;
  }
}

}  // namespace

void paintListFrame(App& app) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  if (lists.viewMode == ViewMode::SongListView) {
    paintSongList(app, app.pointer.songList.offset * s);
  } else {
    paintFolderList(app);
  }
  paintScrollIndicator(app);
  paintTopBar(app, 0);
  paintBottomBar(app, 0);
  paintCreditLine(app);
}

}  // namespace kiv
