// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/folder_picture.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "library/folder_browser.h"
#include "context/list_geometry.h"
#include "screens/scroll_limits.h"

namespace kiv {

namespace {

using G = ListGeometry;
constexpr int HeaderExtraWidth = -16;
// Rows held beyond each end of the screen, so a row is drawn before it shows.
constexpr int MarginRows = 1;

// Where the picture's rows sit, in picture pixels.
struct PictureRows {
  int s = 1;
  int r = 0;           // row height
  int64_t top = 0;     // row 0's band top
  int64_t height = 0;  // the whole picture
  int64_t bandTop(int row) const { return top + int64_t(row) * r; }
};

PictureRows pictureRows(const App& app) {
  const Geometry& g = app.geometry;
  PictureRows p;
  p.s = g.uiScale;
  p.r = G::RowHeight * p.s;
  p.top = int64_t(p.s) * (g.touchHeight / 2 + G::FolderRowsTop);
  p.height = g.screenHeight + int64_t(p.r) * (app.library.FolderListRows + 2);
  return p;
}

// Subfolders are looked for only here, when a row is first drawn: a large
// folder would otherwise read every subfolder before it shows.
void renderFolderRow(App& app, Surface& label, int row) {
  Library& lib = app.library;
  std::string name(row < static_cast<int>(lib.FolderList.size()) ? lib.FolderList[row]
                                                                 : std::string_view());
  const Geometry& g = app.geometry;
  const int height = G::RowTextHeight * g.uiScale;
  // A long name stops short of the subfolder marker's column.
  const int width = std::max(g.screenWidth - g.uiScale * (G::FolderTextX + G::MarkerColumn), height);
  if (!renderText(label, app.fonts, height, G::RowTextWeight, G::TextColour, "   " + name,
                  TextLeft | TextEndEllipsis, width, height, 0, G::White))
    resetSurface(label, false);
  int8_t& marked = app.lists.folders.marked[row];
  if (marked < 0)
    marked = app.skin.subfolderMarker.hasPixels() && hasSubfolders(lib, folderRowPath(lib, row));
}

// Moves the ring to hold the rows that reach picture rows from..to-1, with
// the margin, and renders the rows that enter it.
void followBand(App& app, const PictureRows& p, int64_t from) {
  SongRing& ring = app.lists.folders.rows;
  if (ring.count == 0) return;
  const int64_t firstSeen = from < p.top ? 0 : (from - p.top) / p.r;
  const int64_t last = app.library.FolderListRows - ring.count;
  const int first = static_cast<int>(std::clamp<int64_t>(firstSeen - MarginRows, 1, last));
  moveSongRing(ring, first - 1, [&app](Surface& label, int k) { renderFolderRow(app, label, k + 1); });
}

// A keyed picture whose top lies at picture row y, onto the view at from.
void placeOnView(App& app, const Surface& picture, int x, int64_t y, int64_t from) {
  Surface& view = app.lists.folders.view;
  const int64_t at = y - from;
  if (at >= view.height || at + picture.height <= 0) return;
  blitOnto(view, &app.display, picture, x, static_cast<int>(at), 0, 0, 0, 0, BlitKeyed, AlphaOpaque);
}

// Draws picture rows from..to-1 (inside the picture) into the view, as the
// whole picture would hold them: white, the background tiled from the
// picture's top, then row after row its text and its marker.
void composeView(App& app, const PictureRows& p, int64_t from, int64_t to) {
  FolderWindow& w = app.lists.folders;
  const Geometry& g = app.geometry;
  Surface& view = w.view;
  w.viewValid = false;
  if (!sizeSurface(view, g.screenWidth, static_cast<int>(to - from))) return;
  view.alphaSize = 0;
  std::fill_n(view.pixels.begin(), size_t(view.width) * view.height, 0xFFFF);
  const Surface& back = app.skin.folderListBackground;
  if (back.hasPixels())
    for (int64_t y = from - from % back.height; y < to; y += back.height)
      blitOnto(view, &app.display, back, 0, static_cast<int>(y - from), 0, 0, 0, 0, BlitCopy,
               AlphaOpaque);

  const int s = p.s, r = p.r;
  placeOnView(app, w.heading, G::FolderTextX * s, p.bandTop(0) + (r / 2 - G::LabelTextHeight * s) / 2,
              from);
  followBand(app, p, from);
  const SongRing& ring = w.rows;
  const Surface& marker = app.skin.subfolderMarker;
  const int markerX = s * (app.lists.pos.rowsRight - G::MarkerRight) - marker.width;
  for (int i = 0; i < ring.count; ++i) {
    const int row = ring.firstRow + 1 + i;
    const int64_t band = p.bandTop(row);
    placeOnView(app, ring.labels[(ring.firstSlot + i) % ring.count], G::FolderTextX * s,
                band + (r / 2 - G::RowTextHeight * s) / 2, from);
    if (w.marked[row] == 1) placeOnView(app, marker, markerX, band + (r / 2 - marker.height) / 2, from);
  }
  w.viewTop = from;
  w.viewValid = true;
}

// The view holding picture rows top..top+height-1 where they lie inside the
// picture, or null when none do; `at` is where the view starts in that band.
const Surface* pictureBand(App& app, int64_t top, int height, int& at) {
  const PictureRows p = pictureRows(app);
  const int64_t from = std::max<int64_t>(top, 0), to = std::min(top + height, p.height);
  if (from >= to) return nullptr;
  FolderWindow& w = app.lists.folders;
  if (!w.viewValid || w.viewTop != from || w.view.height != to - from) composeView(app, p, from, to);
  if (!w.viewValid) return nullptr;
  at = static_cast<int>(from - top);
  return &w.view;
}

// The picture row at the top of the screen for the list's offset.
int64_t screenTop(const App& app) {
  const Geometry& g = app.geometry;
  return -int64_t(g.uiScale) * (app.pointer.folderList.offset - g.touchHeight / 2);
}

}  // namespace

void folderListRebuilt(App& app) {
  Library& lib = app.library;
  const Geometry& g = app.geometry;
  FolderWindow& w = app.lists.folders;
  setListLimits(app, app.lists.folderLimits, app.pointer.folderList, lib.FolderListRows, "nF");
  app.debug("loaded folder");
  if (!renderText(w.heading, app.fonts, G::LabelTextHeight * g.uiScale, G::HeadingWeight, G::TextColour,
                  lib.BrowseFolder, TextWordBreak, g.screenWidth, g.screenHeight, HeaderExtraWidth,
                  G::White))
    resetSurface(w.heading, false);
  const int r = G::RowHeight * g.uiScale;
  const int held = g.screenHeight / r + 2 + 2 * MarginRows;
  resetSongRing(w.rows, std::clamp(lib.FolderListRows - 1, 0, held));
  w.marked.assign(std::max(lib.FolderListRows, 0), -1);
  w.viewValid = false;
}

void paintFolderList(App& app) {
  const int64_t top = screenTop(app);
  int at = 0;
  if (const Surface* view = pictureBand(app, top, app.geometry.screenHeight, at))
    blit(*view, app.display, 0, at, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
}

const Surface& folderListTop(App& app) {
  const int h = app.geometry.screenHeight;
  int at = 0;
  if (!pictureBand(app, h / 2, h, at)) resetSurface(app.lists.folders.view, false);
  return app.lists.folders.view;
}

void copyVisibleFolders(App& app, Surface& target) {
  const Geometry& g = app.geometry;
  if (!sizeSurface(target, g.screenWidth, g.screenHeight)) return;
  target.alphaSize = 0;
  std::fill_n(target.pixels.begin(), size_t(target.width) * target.height, 0xFFFF);
  int at = 0;
  if (const Surface* view = pictureBand(app, screenTop(app), g.screenHeight, at))
    blitOnto(target, &app.display, *view, 0, at, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
}

}  // namespace kiv
