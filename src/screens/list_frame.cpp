#include "app/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"
#include "screens/song_list.h"

namespace kiv {

namespace {

// The credit stands still while its offset counts down from the start value
// to 0, then drifts left by this much per frame until it has left.
constexpr double CreditDrift = 0.5;

void paintCreditLine(App& app) {
  Layout& lay = app.layout;
  const int s = app.geometry.uiScale;
  int x = lay.creditOffset > 0 ? 0 : static_cast<int>(lay.creditOffset);
  blitPicture(app, app.skin.creditLine, x * s, lay.pos.creditY * s, BlitKeyed, lay.bottomBarAlpha);
  if (lay.creditOffset > -(app.geometry.touchWidth / 2)) {
    lay.creditOffset -= CreditDrift;
    lay.repaintNeeded = true;
  }
}

}  // namespace

void paintListFrame(App& app) {
  Layout& lay = app.layout;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  if (lay.viewMode == SongListView) {
    paintSongList(app, app.pointer.songList.offset * s);
  } else {
    int y = (app.pointer.folderList.offset - g.touchHeight / 2) * s;
    blit(lay.folderPicture, app.display, 0, y, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
  }
  paintScrollIndicator(app);
  paintTopBar(app, 0);
  paintBottomBar(app, 0);
  paintCreditLine(app);
}

}  // namespace kiv
