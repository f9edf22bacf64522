// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/list_touch.h"

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "library/folder_browser.h"
#include "playback/song_moves.h"
#include "screens/find_field.h"
#include "screens/find_keyboard.h"
#include "screens/folder_picture.h"
#include "screens/layout.h"
#include "screens/chrome.h"
#include "context/list_geometry.h"
#include "screens/player_touch.h"
#include "screens/screen_table.h"
#include "screens/scroll_list.h"
#include "screens/slide_transition.h"
#include "screens/song_list.h"
#include "screens/tap_rules.h"
#include "screens/touch_rect.h"
#include "screens/touch_targets.h"
#include "screens/window_actions.h"

namespace kiv {

// Turns touches on the folder list and the song list into marks, drags, taps on rows and presses
// of the bar's buttons. A press stores its place and time and flags what lies under it; the
// release acts only where those flags and the new position agree. Two screen entries tie the
// handlers to their views, and handlePress and handleRelease choose between entries by view mode.
// A change of screen takes a picture of the old list before the library moves on, then slides.
// endListPress wipes the flags, so it belongs after the release.
bool isTapRelease(App& app, int x, int y) {
  const PointerState& p = app.pointer;
  return isTap(p.pressX, p.pressY, app.lists.pressTick, x, y, p.eventTick);
}

void snapshotSongList(App& app) {
  ListScreens& lists = app.lists;
  ViewMode view = lists.viewMode;
  // composeCurrentView picks the screen by this mode, so it is switched for the composing and then
  // put back. That lets a caller take the picture from another view. Nothing is presented here.
  lists.viewMode = ViewMode::SongListView;
  composeCurrentView(app);
  lists.viewMode = view;
  loadImage(app.transition.snapshot, &app.display, nullptr, FitNative, 0, 0);
}

namespace {

using G = ListGeometry;
constexpr int CornerSize = 20;  // top-right corner, touch units: to the background

TouchRect buttonRect(const App& app, int buttonX, int buttonY) {
  return {buttonX, buttonY, buttonX + app.skin.buttonFrameWidth, buttonY + app.skin.buttonHeight};
}

// The bar's area: a press there starts no drag.
TouchRect barArea(const App& app) {
  // Reaches from the bar's corner to the far edges: a strip across the bottom in portrait, a
  // column at the right in landscape.
  const LayoutPositions& p = app.lists.pos;
  return {p.listBarX, p.listBarY, app.geometry.touchWidth, app.geometry.touchHeight};
}

int rowHeight(const App& app) { return app.lists.metrics.listRowHeight; }

// The folder row under touch y, or -1.
int folderRowAt(const App& app, int y) {
  // Touch units are scaled to pixels before the division by the row height. The division rounds
  // towards zero, so a y less than one row above the first also gives 0; press and release
  // therefore compare y with the top of the rows first.
  int row =
      app.geometry.uiScale * (y - app.pointer.folderList.offset - G::FolderRowsTop) / rowHeight(app);
  return row >= 0 && row < app.library.FolderListRows ? row : -1;
}

// The pixel band of the row grid under touch y for list offset p.
void placeMark(const App& app, RowMark& mark, int y, int p) {
  const int s = app.geometry.uiScale, r = rowHeight(app);
  // Snaps the touch down to the grid and then moves it back by the scroll. With s 2, r 100, p -30
  // and a mark origin of 40, y 140 gives 260 / 100 = 2, so the band runs from 200 + 20 = 220 to
  // 320, around the finger at 280.
  mark.y1 = r * ((s * (y - p - G::MarkOrigin)) / r) + s * (p + G::MarkOrigin);
  mark.y2 = mark.y1 + r;
}

void markFolderRow(App& app, int y) {
  RowMark& mark = app.lists.folderMark;
  const int s = app.geometry.uiScale;
  int row = folderRowAt(app, y);
  // Off the list the earlier mark stays as it was.
  if (row < 0) return;
  mark.active = true;
  mark.row = row;
  mark.x1 = G::FolderMarkLeft * s;
  mark.x2 = s * (app.lists.pos.rowsRight - G::MarkerRight) - app.skin.subfolderMarker.width;
  placeMark(app, mark, y, app.pointer.folderList.offset);
}

bool markSongRow(App& app, int y) {
  RowMark& mark = app.lists.songMark;
  const int s = app.geometry.uiScale;
  int p = app.pointer.songList.offset;
  int row = s * (y - p - G::SongRowsTop) / rowHeight(app);
  // False leaves the mark untouched, and tapSong then plays nothing.
  if (row < 0 || row >= static_cast<int>(app.library.SongListItems.size())) return false;
  mark.active = true;
  mark.row = row;
  mark.x1 = 0;
  mark.x2 = app.lists.pos.rowsRightPixels;
  placeMark(app, mark, y, p);
  return true;
}

void openSongs(App& app) {
  const TransitionScratch& t = app.transition;
  // The list is rebuilt before its picture is taken, since the snapshot composes from it. The
  // caller must already have put the folder list into visiblePart, which is the picture that
  // leaves.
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
  // Taken before the library returns to its folders, while the song list can still be composed.
  snapshotSongList(app);
  backToFolders(app.library);
  folderListRebuilt(app);
  lists.viewMode = ViewMode::FolderView;
  // The two pictures are passed in their order from left to right. Sliding right, the entering
  // list is therefore first and the leaving one second; sliding left, it is the other way round.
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
  // A copy is needed because folderListTop composes into the one view surface the folder list has.
  // Without it the old folder would be overwritten before the slide.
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
  // Copied before the tap is handled, because that may change the folder being browsed. openSongs
  // uses the same copy.
  copyVisibleFolders(app, app.transition.visiblePart);
  // True means that songs are to be shown; otherwise the folder list is rebuilt and slid in. The
  // last argument tells whether the tap fell in the marker column.
  if (tapFolderRow(app.library, row, x > app.lists.pos.rowsRight - G::MarkerColumn)) {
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
  // Dropped only after the slide, as the snapshot had to show it.
  lists.songMark = RowMark{};
  lists.viewMode = ViewMode::PlayerView;
}

// From a list view back to the player, the list sliding out to the left.
void returnToPlayer(App& app, const Surface& list) {
  ListScreens& lists = app.lists;
  slideTransition(app, list, blankScreen(app), 0, 0, 0, 0, SlideLeft, false, SlideStepDelayMs, false,
                  BarFollowsLeft, PlayerFollowsRight);
  // Both lists leave through here, so the song list's offset is also stored when the folder list
  // was showing.
  lists.lastSongListPos = app.pointer.songList.offset;
  app.nowPlaying.trackMark = RowMark{};
  lists.viewMode = ViewMode::PlayerView;
}

// The list as it shows, for the slide that takes it away.
const Surface& shownFolders(App& app) {
  copyVisibleFolders(app, app.transition.visiblePart);
  return app.transition.visiblePart;
}
const Surface& shownSongs(App& app) {
  snapshotSongList(app);
  return app.transition.snapshot;
}

// What the bar's buttons do on one list screen.
struct BarActions {
  void (*back)(App& app);
  // Fills a transition surface and returns it, so the picture lasts only until that surface is
  // filled again.
  const Surface& (*shownList)(App& app);
};
constexpr BarActions FolderBar{upOneFolder, shownFolders};
// Back on the song list closes its text search first.
void songListBack(App& app) {
  if (app.find.open)
    closeFind(app);
  else
    backToFolderView(app);
}
constexpr BarActions SongBar{songListBack, shownSongs};

void releaseBottomBar(App& app, int x, int y, const BarActions& bar) {
  ListScreens& lists = app.lists;
  // While the quit question is up only its two buttons can act, even where they share a place with
  // the usual ones.
  if (lists.confirmMode == BarMode::Confirm) {
    if (lists.okPressed && buttonRect(app, lists.pos.okButtonX, lists.pos.okButtonY).contains(x, y))
      requestQuit(app);
    else if (lists.cancelPressed &&
             buttonRect(app, lists.pos.cancelButtonX, lists.pos.cancelButtonY).contains(x, y))
      lists.confirmMode = BarMode::Buttons;
    return;
  }
  // A button acts only when the press began on it and the finger lifts on it; sliding off cancels
  // it.
  if (lists.backPressed &&
      buttonRect(app, lists.pos.backButtonX, lists.pos.backButtonY).contains(x, y)) {
    bar.back(app);
  } else if (lists.middlePressed && lists.middleButtonShown &&
             buttonRect(app, lists.pos.middleButtonX, lists.pos.middleButtonY).contains(x, y)) {
    // Stopped before the picture is taken, so a running fling does not move the list on behind it.
    stopGlide(app.pointer);
    returnToPlayer(app, bar.shownList(app));
  } else if (lists.rightPressed &&
             buttonRect(app, lists.pos.rightButtonX, lists.pos.rightButtonY).contains(x, y)) {
    lists.confirmMode = BarMode::Confirm;
  }
}

// A press on the bottom bar marks the button under it; true when the
// press was there.
bool pressBottomBar(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  // A press between the buttons still counts as the bar's, which keeps it from starting a drag or
  // marking a row.
  if (!barArea(app).contains(x, y)) return false;
  if (lists.confirmMode == BarMode::Confirm) {
    lists.okPressed = buttonRect(app, lists.pos.okButtonX, lists.pos.okButtonY).contains(x, y);
    lists.cancelPressed =
        buttonRect(app, lists.pos.cancelButtonX, lists.pos.cancelButtonY).contains(x, y);
    return true;
  }
  lists.backPressed = buttonRect(app, lists.pos.backButtonX, lists.pos.backButtonY).contains(x, y);
  lists.rightPressed = buttonRect(app, lists.pos.rightButtonX, lists.pos.rightButtonY).contains(x, y);
  lists.middlePressed = lists.middleButtonShown &&
                        buttonRect(app, lists.pos.middleButtonX, lists.pos.middleButtonY).contains(x, y);
  return true;
}

// A release on the shown bottom bar; true when the release was there.
bool releaseOnBottomBar(App& app, int x, int y, const BarActions& bar) {
  // A hidden bar takes no release, so the caller goes on to its other tests.
  if (!barArea(app).contains(x, y) || !app.lists.bottomBarVisible) return false;
  releaseBottomBar(app, x, y, bar);
  return true;
}

// The rows' area of a list: a drag starts there.
TouchRect listArea(const App& app, int top) {
  return {0, top, app.lists.pos.rowsRight, app.lists.pos.rowsBottom};
}

void pressFolderView(App& app, int x, int y) {
  if (pressBottomBar(app, x, y) || !listArea(app, G::TopBarHeight).contains(x, y)) return;
  startDrag(app, x, y);
  // A press above the first row can drag the list, but without rowPressed its release is no tap.
  if (y >= app.pointer.folderList.offset + G::FolderRowsTop) {
    app.pointer.rowPressed = 1;
    // The marker column gets no mark, yet a tap there still counts because rowPressed is set.
    if (x < app.lists.pos.rowsRight - G::MarkerColumn) markFolderRow(app, y);
  }
}

void pressSongList(App& app, int x, int y) {
  // Asked first because the keyboard is painted over the list and the bar.
  if (pressFindKeyboard(app, x, y)) return;
  if (pressBottomBar(app, x, y) || !listArea(app, G::SongListTop).contains(x, y)) return;
  startDrag(app, x, y);
  if (y >= app.pointer.songList.offset + G::SongRowsTop) {
    app.pointer.rowPressed = 1;
    markSongRow(app, y);
  }
}

bool rowTapped(App& app, int x, int y) { return app.pointer.rowPressed && isTapRelease(app, x, y); }

void releaseFolderView(App& app, int x, int y) {
  if (releaseOnBottomBar(app, x, y, FolderBar) || !rowTapped(app, x, y)) return;
  if (y >= app.pointer.folderList.offset + G::FolderRowsTop) tapFolder(app, x, y);
}

void releaseSongList(App& app, int x, int y) {
  // The order matters: the first to take the release ends it, so a touch on the keyboard or the
  // bar cannot also play the song beneath.
  if (releaseFindKeyboard(app, x, y) || releaseOnBottomBar(app, x, y, SongBar) ||
      releaseFindHeading(app, x, y) || !rowTapped(app, x, y))
    return;
  if (y >= app.pointer.songList.offset + G::SongRowsTop) tapSong(app, y);
}

// The pressed row follows a finger that stays near the press; one that
// drifts off lets it go.
void releasePressedRow(App& app) {
  app.pointer.rowPressed = 0;
  app.lists.folderMark = RowMark{};
  app.lists.songMark = RowMark{};
}

void moveOnFolderView(App& app, int, int y, bool near) {
  // Letting go is final for this press. With the mark inactive and rowPressed 0, a finger that
  // comes back neither marks a row nor taps one.
  if (!near)
    releasePressedRow(app);
  else if (app.lists.folderMark.active)
    markFolderRow(app, y);
}

void moveOnSongList(App& app, int x, int y, bool near) {
  if (moveFindKeyboard(app, x, y)) return;
  if (!near)
    releasePressedRow(app);
  else if (app.lists.songMark.active)
    markSongRow(app, y);
}

void paintFolderRows(App& app) { paintFolderList(app); }
// The song list is painted from an offset in pixels, while the pointer keeps touch units.
void paintSongRows(App& app) { paintSongList(app, app.pointer.songList.offset * app.geometry.uiScale); }

void composeFolderView(App& app) {
  paintListFrame(app, paintFolderRows, app.lists.folderLimits, app.lists.folderMark);
}
void composeSongList(App& app) {
  paintListFrame(app, paintSongRows, app.lists.songLimits, app.lists.songMark);
  paintFindKeyboard(app);
}

void glideList(App& app) { glideShownList(app); }

ScrollList* folderRows(App& app) { return &app.pointer.folderList; }
ScrollList* songRows(App& app) { return &app.pointer.songList; }

}  // namespace

std::vector<TouchTarget> listTouchTargets(const App& app) {
  const LayoutPositions& p = app.lists.pos;
  // Each bit is one list in one bar mode: 1 is folders with buttons, 2 folders with the question,
  // 4 songs with buttons, 8 songs with the question. The rows are thus listed in both modes of
  // their own list.
  constexpr unsigned Buttons = 1 | 4, Question = 2 | 8, Folders = 1 | 2, Songs = 4 | 8;
  return {{"back", buttonRect(app, p.backButtonX, p.backButtonY), Buttons},
          {"now playing", buttonRect(app, p.middleButtonX, p.middleButtonY), Buttons},
          {"quit", buttonRect(app, p.rightButtonX, p.rightButtonY), Buttons},
          {"ok", buttonRect(app, p.okButtonX, p.okButtonY), Question},
          {"cancel", buttonRect(app, p.cancelButtonX, p.cancelButtonY), Question},
          {"folder rows", listArea(app, G::TopBarHeight), Folders},
          {"song rows", listArea(app, G::SongListTop), Songs}};
}

const ScreenEntry FolderViewEntry{pressFolderView,
                                  moveOnFolderView,
                                  releaseFolderView,
                                  composeFolderView,
                                  glideList,
                                  folderRows,
                                  0,
                                  false};
const ScreenEntry SongListEntry{
    pressSongList, moveOnSongList, releaseSongList, composeSongList, glideList, songRows, 0, false};

void handlePress(App& app, int x, int y) {
  ListScreens& lists = app.lists;
  // The time and place are stored before the screen sees the press, since the release measures its
  // tap against them.
  lists.pressTick = app.pointer.eventTick;
  app.pointer.pressX = x;
  app.pointer.pressY = y;
  lists.songMark = RowMark{};
  screenFor(lists.viewMode).press(app, x, y);
}

void handleRelease(App& app, int x, int y) {
  // Where nothing takes the window away, a stray tap must not blank a kiosk.
  if (x > app.geometry.touchWidth - CornerSize && y < CornerSize) {
    // The corner swallows the release even when the window cannot be minimised, so no button or
    // row under it reacts. On a touch width of 480 it covers x from 461 and y up to 19.
    if (app.platform.window().canMinimise()) minimiseToBackground(app);
    return;
  }
  screenFor(app.lists.viewMode).release(app, x, y);
}

void endListPress(App& app) {
  ListScreens& lists = app.lists;
  app.pointer.rowPressed = 0;
  // Flags of both bar modes are cleared, because a press sets only those of the mode it meets. One
  // left standing could let a later release fire a button that was not pressed.
  lists.backPressed = lists.middlePressed = lists.rightPressed = lists.okPressed = lists.cancelPressed =
      0;
  lists.folderMark = RowMark{};
  lists.songMark = RowMark{};
  endPlayerPress(app);
}

}  // namespace kiv
