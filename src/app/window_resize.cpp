// SPDX-License-Identifier: GPL-3.0-or-later
// Leaves out: the album flow at a new size: its sizes are fixed at start, so
// a resize closes it to now playing.
#include "app/window_resize.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/display.h"
#include "graphics/geometry.h"
#include "screens/album_flow.h"
#include "screens/find_field.h"
#include "screens/folder_picture.h"
#include "screens/layout.h"
#include "screens/scroll_limits.h"
#include "screens/scroll_list.h"
#include "screens/song_change.h"
#include "screens/song_list.h"
#include "screens/song_ring.h"

namespace kiv {

namespace {

// In units: the least the layouts hold without cutting their controls (a
// window under the portrait layouts' height takes the landscape ones).
constexpr int SmallestWidth = 240, SmallestHeight = 160;

bool holdsALayout(int width, int height, int scale) {
  return width / scale >= SmallestWidth && height / scale >= SmallestHeight;
}

// The frame and the back buffer at the new size, or both as they were.
bool remakeFrame(Display& display, int width, int height) {
  const int oldWidth = display.physWidth, oldHeight = display.physHeight;
  if (!display.output || !display.output->resize(width, height)) return false;
  if (allocateBackBuffer(display, width, height)) return true;
  display.output->resize(oldWidth, oldHeight);
  allocateBackBuffer(display, oldWidth, oldHeight);
  return false;
}

// The lists' limits at the new height, each at the place it was.
void refitLists(App& app) {
  const Library& lib = app.library;
  ListScreens& lists = app.lists;
  fitSongHeader(app);
  resetSongRing(lists.ring,
                std::min(lists.metrics.ringRows, static_cast<int>(lib.SongListItems.size())));
  if (app.find.open) {
    keepFindListInView(app);
  } else {
    ScrollList& songs = app.pointer.songList;
    const int offset = songs.offset;
    lists.songLimits = scrollLimits(lib.RootSongCount, lists.metrics.listRowHeight, 0, app.geometry);
    applyScrollLimits(songs, lists.songLimits);
    songs.offset = std::clamp(offset, songs.lowest, 0);
  }
  ScrollList& folders = app.pointer.folderList;
  const int offset = folders.offset;
  folderListRebuilt(app);
  folders.offset = std::clamp(offset, folders.lowest, 0);
}

}  // namespace

void noteResize(App& app, const ResizeEvent& size) { app.pendingResize = size; }

void applyPendingResize(App& app) {
  if (!app.pendingResize) return;
  const ResizeEvent size = *app.pendingResize;
  app.pendingResize.reset();
  Display& display = app.display;
  if (display.backBuffer.empty() ||
      (size.width == display.physWidth && size.height == display.physHeight))
    return;
  Geometry& g = app.geometry;
  if (!holdsALayout(size.width, size.height, g.uiScale)) {
    app.debug("resize %dx%d: too small, the layout stays", size.width, size.height);
    return;
  }
  if (app.lists.viewMode == ViewMode::AlbumFlowView) leaveAlbumFlow(app);
  if (!remakeFrame(display, size.width, size.height)) {
    app.debug("resize %dx%d: no frame of that size", size.width, size.height);
    return;
  }
  resizeGeometry(g, display);
  computeStartupMetrics(app);
  computeLayout(app);
  refitLists(app);
  // The title panel wraps its texts to the width: made again before this frame.
  app.stale.titleTexts = true;
  applyStaleScreens(app);
  app.repaintNeeded = true;
}

}  // namespace kiv
