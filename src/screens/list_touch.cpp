// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/list_touch.h"

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "library/folder_browser.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/find_field.h"
#include "screens/folder_picture.h"
#include "screens/layout.h"
#include "context/list_geometry.h"
#include "screens/player_touch.h"
#include "screens/scroll_list.h"
#include "screens/slide_transition.h"
#include "screens/song_list.h"
#include "screens/tap_rules.h"
#include "screens/touch_rect.h"
#include "screens/window_actions.h"

namespace kiv {

bool isTapRelease(App& app, int x, int y) {
  const PointerState& p = app.pointer;
  return isTap(p.pressX, p.pressY, app.lists.pressTick, x, y, p.eventTick);
}

void snapshotSongList(App& app) {
  ListScreens& lists = app.lists;
  ViewMode view = lists.viewMode;
  lists.viewMode = ViewMode::SongListView;
  composeCurrentView(app);
  lists.viewMode = view;
  loadImage(app.transition.snapshot, &app.display, nullptr, FitNative, 0, 0);
}

namespace {

using G = ListGeometry;
constexpr int CornerSize = 20;     // top-right corner, touch units: to the background
constexpr int PlayerDragTop = 50;  // now playing: its top strip and bottom bar take no drags

TouchRect buttonRect(const App& app, int buttonX) {
  int top = app.lists.pos.buttonTop;
  return {buttonX, top, buttonX + app.skin.buttonFrameWidth, top + app.skin.buttonHeight};
}

int rowHeight(const App& app) { return app.lists.metrics.listRowHeight; }

// The folder row under touch y, or -1.
int folderRowAt(const App& app, int y) {
  int row =
      app.geometry.uiScale * (y - app.pointer.folderList.offset - G::FolderRowsTop) / rowHeight(app);
  return row >= 0 && row < app.library.FolderListRows ? row : -1;
}

// The pixel band of the row grid under touch y for list offset p.
void placeMark(const App& app, RowMark& mark, int y, int p) {
  const int s = app.geometry.uiScale, r = rowHeight(app);
  mark.y1 = r * ((s * (y - p - G::MarkOrigin)) / r) + s * (p + G::MarkOrigin);
  mark.y2 = mark.y1 + r;
}

void markFolderRow(App& app, int y) {
  RowMark& mark = app.lists.folderMark;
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
  RowMark& mark = app.lists.songMark;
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

void openSongs(App& app) {
  const TransitionScratch& t = app.transition;
  app.lists.viewMode = ViewMode::SongListView;
  songListRebuilt(app);
  snapshotSongList(app);
  slideTransition(app, t.visiblePart, t.snapshot, 0, 0, 0, 0, SlideLeft, false, SlideStepDelayMs, false,
                  BarStays, PlayerHidden);
  stopGlide(app.pointer);
}

void backToFolderView(App& app) {
  ListScreens& lists = app.lists;
  stopGlide(app.pointer);
  snapshotSongList(app);
  backToFolders(app.library);
  folderListRebuilt(app);
  lists.viewMode = ViewMode::FolderView;
  slideTransition(app, folderListTop(app), app.transition.snapshot, 0, 0, 0, 0, SlideRight, false,
                  SlideStepDelayMs, false, BarStays, PlayerHidden);
  app.debug("save ClipY %d", app.pointer.songList.offset);
  app.debug("reset ClipY 1");
  lists.bottomBarVisible = 1;
}

void upOneFolder(App& app) {
  // A press on the bar starts no drag, so a fling may still be running; it
  // belongs to the folder being left.
  stopGlide(app.pointer);
  copyVisibleFolders(app, app.transition.visiblePart);
  leaveFolder(app.library);
  folderListRebuilt(app);
  slideTransition(app, folderListTop(app), app.transition.visiblePart, 0, 0, 0, 0, SlideRight, false,
                  SlideStepDelayMs, false, BarStays, PlayerHidden);
  app.debug("reset ClipY 2");
}

void tapFolder(App& app, int x, int y) {
  int row = folderRowAt(app, y);
  if (row < 0) return;
  copyVisibleFolders(app, app.transition.visiblePart);
  if (tapFolderRow(app.library, row, x > app.geometry.touchWidth - G::MarkerColumn)) {
    openSongs(app);
    return;
  }
  // The few units a tap may move belong to the folder left, not a fling of
  // the one entered.
  stopGlide(app.pointer);
  folderListRebuilt(app);
  slideTransition(app, app.transition.visiblePart, folderListTop(app), 0, 0, 0, 0, SlideLeft, false,
                  SlideStepDelayMs, false, BarStays, PlayerHidden);
  app.debug("reset ClipY 3");
}

void tapSong(App& app, int y) {
  ListScreens& lists = app.lists;
  app.debug("pressed music");
  if (!markSongRow(app, y)) return;
  playFromSongList(app, rootRowOf(app, lists.songMark.row));
  // The marked row travels out with the list.
  snapshotSongList(app);
  slideTransition(app, app.transition.snapshot, blankScreen(app), 0, 0, 0, 0, SlideLeft, true,
                  SlideStepDelayMs, false, BarFollowsLeft, PlayerFollowsRight);
  lists.songMark = RowMark{};
  lists.viewMode = ViewMode::PlayerView;
}

// From a list view back to the player, the list sliding out to the left.
void returnToPlayer(App& app) {
  ListScreens& lists = app.lists;
  stopGlide(app.pointer);
  const Surface* list = &app.transition.visiblePart;
  if (lists.viewMode == ViewMode::SongListView) {
    snapshotSongList(app);
    list = &app.transition.snapshot;
  } else {
    copyVisibleFolders(app, app.transition.visiblePart);
  }
  slideTransition(app, *list, blankScreen(app), 0, 0, 0, 0, SlideLeft, false, SlideStepDelayMs, false,
                  BarFollowsLeft, PlayerFollowsRight);
  lists.lastSongListPos = app.pointer.songList.offset;
  app.nowPlaying.trackMark = RowMark{};
  lists.viewMode = ViewMode::PlayerView;
}

void releaseBottomBar(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  if (lists.confirmMode == BarMode::Confirm) {
    if (lists.okPressed && buttonRect(app, lists.pos.okButtonX).contains(x, y))
      requestQuit(app);
    else if (lists.cancelPressed && buttonRect(app, lists.pos.cancelButtonX).contains(x, y))
      lists.confirmMode = BarMode::Buttons;
    return;
  }
  if (lists.backPressed && buttonRect(app, lists.pos.backButtonX).contains(x, y)) {
    if (lists.viewMode == ViewMode::SongListView && app.find.open)
      closeFind(app);
    else if (lists.viewMode == ViewMode::SongListView)
      backToFolderView(app);
    else
      upOneFolder(app);
  } else if (lists.middlePressed && lists.middleButtonShown &&
             buttonRect(app, lists.pos.middleButtonX).contains(x, y)) {
    returnToPlayer(app);
  } else if (lists.rightPressed && buttonRect(app, lists.pos.rightButtonX).contains(x, y)) {
    lists.confirmMode = BarMode::Confirm;
  }
}

void pressListView(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const int wt = g.touchWidth, ht = g.touchHeight;
  if (y >= lists.pos.buttonTop) {
    if (lists.confirmMode == BarMode::Confirm) {
      lists.okPressed = buttonRect(app, lists.pos.okButtonX).contains(x, y);
      lists.cancelPressed = buttonRect(app, lists.pos.cancelButtonX).contains(x, y);
      return;
    }
    lists.backPressed = buttonRect(app, lists.pos.backButtonX).contains(x, y);
    lists.rightPressed = buttonRect(app, lists.pos.rightButtonX).contains(x, y);
    lists.middlePressed =
        lists.middleButtonShown && buttonRect(app, lists.pos.middleButtonX).contains(x, y);
    return;
  }
  if (lists.viewMode == ViewMode::FolderView) {
    if (!TouchRect{0, G::TopBarHeight, wt, ht - G::BarAreaHeight}.contains(x, y)) return;
    startDrag(app, x, y);
    if (y >= app.pointer.folderList.offset + G::FolderRowsTop) {
      app.pointer.rowPressed = 1;
      if (x < wt - G::MarkerColumn) markFolderRow(app, y);
    }
  } else {
    if (!TouchRect{0, G::SongListTop, wt, ht - G::BarAreaHeight}.contains(x, y)) return;
    startDrag(app, x, y);
    if (y >= app.pointer.songList.offset + G::SongRowsTop) {
      app.pointer.rowPressed = 1;
      markSongRow(app, y);
    }
  }
}

void releaseListView(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  if (y >= lists.pos.buttonTop && lists.bottomBarVisible) {
    releaseBottomBar(app, x, y);
    return;
  }
  if (releaseFindHeading(app, x, y)) return;
  if (!app.pointer.rowPressed || !isTapRelease(app, x, y)) return;
  const PointerState& p = app.pointer;
  if (lists.viewMode == ViewMode::SongListView && y >= p.songList.offset + G::SongRowsTop)
    tapSong(app, y);
  else if (lists.viewMode == ViewMode::FolderView && y >= p.folderList.offset + G::FolderRowsTop)
    tapFolder(app, x, y);
}

}  // namespace

void handlePress(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  lists.pressTick = app.pointer.eventTick;
  app.pointer.pressX = x;
  app.pointer.pressY = y;
  lists.songMark = RowMark{};
  if (isListView(lists.viewMode))
    pressListView(app, x, y);
  else if (lists.viewMode == ViewMode::AlbumFlowView)
    pressAlbumFlow(app, x, y);
  else if (lists.viewMode == ViewMode::PlayerView)
    pressPlayerView(app, x, y);
}

void handleRelease(App& app, int x, int y) {
  if (x > app.geometry.touchWidth - CornerSize && y < CornerSize) {
    minimiseToBackground(app);
    return;
  }
  if (isListView(app.lists.viewMode))
    releaseListView(app, x, y);
  else if (app.lists.viewMode == ViewMode::AlbumFlowView)
    releaseAlbumFlow(app, x, y);
  else if (app.lists.viewMode == ViewMode::PlayerView && y < PlayerDragTop && isTapRelease(app, x, y) &&
           secondOfDoubleTap(app.nowPlaying.taps, x, y, app.pointer.eventTick))
    enterAlbumFlow(app, Rotation::Upright);  // the flow without turning the screen
  else if (app.lists.viewMode == ViewMode::PlayerView)
    releasePlayerView(app, x, y);
}

void followPressedRow(App& app, int, int y) {
  ListScreens& lists = app.lists;
  if (lists.viewMode == ViewMode::FolderView && lists.folderMark.active) markFolderRow(app, y);
  if (lists.viewMode == ViewMode::SongListView && lists.songMark.active) markSongRow(app, y);
}

void releasePressedRow(App& app) {
  app.pointer.rowPressed = 0;
  app.lists.folderMark = RowMark{};
  app.lists.songMark = RowMark{};
}

void endListPress(App& app) {
  ListScreens& lists = app.lists;
  app.pointer.rowPressed = 0;
  lists.backPressed = lists.middlePressed = lists.rightPressed = lists.okPressed = lists.cancelPressed =
      0;
  lists.folderMark = RowMark{};
  lists.songMark = RowMark{};
  endPlayerPress(app);
}

}  // namespace kiv
