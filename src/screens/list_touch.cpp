#include "screens/list_touch.h"

#include "app/app.h"
#include "app/window_proc.h"
#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "library/folder_browser.h"
#include "screens/folder_picture.h"
#include "screens/list_geometry.h"
#include "screens/slide_transition.h"
#include "screens/song_list.h"
#include "screens/tap_rules.h"

namespace kiv {

namespace {

using G = ListGeometry;
constexpr int CornerSize = 20;  // top-right corner, touch units: to the background

struct Rect {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

Rect buttonRect(const App& app, int buttonX) {
  int top = app.layout.pos.buttonTop;
  return {buttonX, top, buttonX + app.skin.buttonFrameWidth, top + app.skin.buttonHeight};
}

int rowHeight(const App& app) { return app.layout.metrics.listRowHeight; }

// The folder row under touch y, or -1.
int folderRowAt(const App& app, int y) {
  int row = app.geometry.uiScale * (y - app.pointer.folderList.offset - G::FolderRowsTop) / rowHeight(app);
  return row >= 0 && row < app.library.FolderListRows ? row : -1;
}

// The pixel band of the row grid under touch y for list offset p.
void placeMark(const App& app, RowMark& mark, int y, int p) {
  const int s = app.geometry.uiScale, r = rowHeight(app);
  mark.y1 = r * ((s * (y - p - G::MarkOrigin)) / r) + s * (p + G::MarkOrigin);
  mark.y2 = mark.y1 + r;
}

void markFolderRow(App& app, int y) {
  RowMark& mark = app.layout.folderMark;
  const int s = app.geometry.uiScale;
  int row = folderRowAt(app, y);
  if (row < 0) return;
  mark.active = true;
  mark.row = row;
  mark.x1 = G::FolderMarkLeft * s;
  mark.x2 = s * (app.geometry.touchWidth - G::MarkerRight) - app.skin.subfolderMarker.width;
  placeMark(app, mark, y, app.pointer.folderList.offset);
}

bool markSongRow(App& app, int y) {
  RowMark& mark = app.layout.songMark;
  const int s = app.geometry.uiScale;
  int p = app.pointer.songList.offset;
  int row = s * (y - p - G::SongRowsTop) / rowHeight(app);
  if (row < 0 || row >= static_cast<int>(app.library.SongListItems.size())) return false;
  mark.active = true;
  mark.row = row;
  mark.x1 = 0;
  mark.x2 = app.geometry.screenWidth;
  placeMark(app, mark, y, p);
  return true;
}

bool isTapRelease(App& app, int x, int y) {
  const PointerState& p = app.pointer;
  return isTap(p.pressX, p.pressY, app.layout.pressTick, x, y, app.platform.clock().tickCount());
}

// The song list as it would be shown, kept as a picture for a slide.
void snapshotSongList(App& app) {
  Layout& lay = app.layout;
  int view = lay.viewMode;
  lay.viewMode = SongListView;
  composeCurrentView(app);
  lay.viewMode = view;
  loadImage(lay.snapshot, &app.display, nullptr, FitNative, 0, 0);
}

// The part of the folder picture now on screen.
void copyVisibleFolders(App& app) {
  const Geometry& g = app.geometry;
  int y = -g.uiScale * (app.pointer.folderList.offset - g.touchHeight / 2);
  copySurface(app.layout.visiblePart, app.layout.folderPicture, g.screenWidth, g.screenHeight, 0, y, 255);
}

void openSongs(App& app) {
  Layout& lay = app.layout;
  lay.viewMode = SongListView;
  songListRebuilt(app);
  snapshotSongList(app);
  slideTransition(app, lay.visiblePart, lay.snapshot, 0, 0, 0, 0, SlideLeft, false, SlideStepDelayMs, false,
                  BarStays);
  stopGlide(app.pointer);
}

void backToFolderView(App& app) {
  Layout& lay = app.layout;
  stopGlide(app.pointer);
  snapshotSongList(app);
  backToFolders(app.library);
  folderListRebuilt(app);
  lay.viewMode = FolderView;
  slideTransition(app, lay.folderPicture, lay.snapshot, 0, -app.geometry.screenHeight / 2, 0, 0, SlideRight,
                  false, SlideStepDelayMs, false, BarStays);
  app.debug("save ClipY %d", app.pointer.songList.offset);
  app.debug("reset ClipY 1");
  lay.bottomBarVisible = 1;
}

void upOneFolder(App& app) {
  Layout& lay = app.layout;
  // A press on the bar starts no drag, so a fling may still be running; it
  // belongs to the folder being left.
  stopGlide(app.pointer);
  copyVisibleFolders(app);
  leaveFolder(app.library);
  folderListRebuilt(app);
  slideTransition(app, lay.folderPicture, lay.visiblePart, 0, -app.geometry.screenHeight / 2, 0, 0, SlideRight,
                  false, SlideStepDelayMs, false, BarStays);
  app.debug("reset ClipY 2");
}

void tapFolder(App& app, int x, int y) {
  Layout& lay = app.layout;
  int row = folderRowAt(app, y);
  if (row < 0) return;
  copyVisibleFolders(app);
  if (tapFolderRow(app.library, row, x > app.geometry.touchWidth - G::MarkerColumn)) {
    openSongs(app);
    return;
  }
  // The few units a tap may move belong to the folder left, not a fling of
  // the one entered.
  stopGlide(app.pointer);
  folderListRebuilt(app);
  slideTransition(app, lay.visiblePart, lay.folderPicture, 0, 0, 0, -app.geometry.screenHeight / 2, SlideLeft,
                  false, SlideStepDelayMs, false, BarStays);
  app.debug("reset ClipY 3");
}

void tapSong(App& app, int y) {
  app.debug("pressed music");
  // Marked as chosen: starting the song belongs to playback.
  if (markSongRow(app, y)) app.layout.songMark.chosen = true;
}

void releaseBottomBar(App& app, int x, int y) {
  Layout& lay = app.layout;
  if (lay.confirmMode == 3) {
    if (lay.okPressed && buttonRect(app, lay.pos.okButtonX).contains(x, y)) requestQuit(app);
    else if (lay.cancelPressed && buttonRect(app, lay.pos.cancelButtonX).contains(x, y)) lay.confirmMode = 0;
    return;
  }
  if (lay.backPressed && buttonRect(app, lay.pos.backButtonX).contains(x, y)) {
    if (lay.viewMode == SongListView) backToFolderView(app);
    else upOneFolder(app);
  } else if (lay.rightPressed && buttonRect(app, lay.pos.rightButtonX).contains(x, y)) {
    lay.confirmMode = 3;
  }
}

void pressListView(App& app, int x, int y) {
  Layout& lay = app.layout;
  const Geometry& g = app.geometry;
  const int wt = g.touchWidth, ht = g.touchHeight;
  if (y >= lay.pos.buttonTop) {
    if (lay.confirmMode == 3) {
      lay.okPressed = buttonRect(app, lay.pos.okButtonX).contains(x, y);
      lay.cancelPressed = buttonRect(app, lay.pos.cancelButtonX).contains(x, y);
      return;
    }
    lay.backPressed = buttonRect(app, lay.pos.backButtonX).contains(x, y);
    lay.rightPressed = buttonRect(app, lay.pos.rightButtonX).contains(x, y);
    lay.middlePressed = lay.middleButtonShown && buttonRect(app, lay.pos.middleButtonX).contains(x, y);
    return;
  }
  if (lay.viewMode == FolderView) {
    if (!Rect{0, G::TopBarHeight, wt, ht - G::BarAreaHeight}.contains(x, y)) return;
    startDrag(app, x, y);
    if (y >= app.pointer.folderList.offset + G::FolderRowsTop) {
      app.pointer.rowPressed = 1;
      if (x < wt - G::MarkerColumn) markFolderRow(app, y);
    }
  } else {
    if (!Rect{0, G::SongListTop, wt, ht - G::BarAreaHeight}.contains(x, y)) return;
    startDrag(app, x, y);
    if (y >= app.pointer.songList.offset + G::SongRowsTop) {
      app.pointer.rowPressed = 1;
      markSongRow(app, y);
    }
  }
}

void releaseListView(App& app, int x, int y) {
  Layout& lay = app.layout;
  if (y >= lay.pos.buttonTop && lay.bottomBarVisible) {
    releaseBottomBar(app, x, y);
    return;
  }
  if (!app.pointer.rowPressed || !isTapRelease(app, x, y)) return;
  if (lay.viewMode == SongListView && y >= app.pointer.songList.offset + G::SongRowsTop) tapSong(app, y);
  else if (lay.viewMode == FolderView && y >= app.pointer.folderList.offset + G::FolderRowsTop) tapFolder(app, x, y);
}

}  // namespace

void handlePress(App& app, int x, int y) {
  Layout& lay = app.layout;
  lay.pressTick = app.platform.clock().tickCount();
  app.pointer.pressX = x;
  app.pointer.pressY = y;
  lay.songMark = RowMark{};
  if (lay.viewMode == FolderView || lay.viewMode == SongListView) pressListView(app, x, y);
}

void handleRelease(App& app, int x, int y) {
  if (x > app.geometry.touchWidth - CornerSize && y < CornerSize) {
    minimiseToBackground(app);
    return;
  }
  if (app.layout.viewMode == FolderView || app.layout.viewMode == SongListView) releaseListView(app, x, y);
}

void followPressedRow(App& app, int, int y) {
  Layout& lay = app.layout;
  if (lay.viewMode == FolderView && lay.folderMark.active) markFolderRow(app, y);
  if (lay.viewMode == SongListView && lay.songMark.active) markSongRow(app, y);
}

void releasePressedRow(App& app) {
  app.pointer.rowPressed = 0;
  app.layout.folderMark = RowMark{};
  app.layout.songMark = RowMark{};
}

void endListPress(App& app) {
  Layout& lay = app.layout;
  app.pointer.rowPressed = 0;
  lay.backPressed = lay.middlePressed = lay.rightPressed = lay.okPressed = lay.cancelPressed = 0;
  lay.folderMark = RowMark{};
  if (!lay.songMark.chosen) lay.songMark = RowMark{};
}

}  // namespace kiv
