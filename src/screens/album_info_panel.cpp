// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/album_info_panel.h"

#include <algorithm>

#include "context/app.h"
#include "context/art_options.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "library/path_list.h"
#include "library/song_search.h"
#include "media/track_list.h"
#include "screens/album_flow_parts.h"
#include "screens/flip_transition.h"
#include "screens/screen_pen.h"
#include "screens/scroll_limits.h"
#include "screens/scroll_list.h"
#include "screens/song_ring.h"
#include "screens/track_sheet.h"

namespace kiv {

namespace {

// Touch units, but for the header's texts, which are in pixels at scale 1.
constexpr int PanelTop = 16;       // below the status bar, like the covers
constexpr int PanelNarrower = 20;  // than the album picture
constexpr int ListMargin = 5;      // below the last row when scrolled to the end
constexpr int HeaderX = 3, HeaderY = 5, HeaderGap = 2;
constexpr int ArtistSize = 14, AlbumSize = 22, HeaderWeight = 500;
constexpr uint32_t HeaderColour = 0xFFFFFF;
constexpr int HeaderRows = 2;  // the rows start below the header, 2 rows down
constexpr int MarkerX = 18;

int panelX(const App& app) { return (flow::viewWidth(app) - app.flowScreen.infoPanelWidth) / 2; }
// The offset is in touch units and scales with the rest: at scale 2 an offset of -30 puts the
// panel's top 28 pixels above the screen.
int panelY(const App& app) {
  return app.geometry.uiScale * (app.pointer.infoPanelList.offset + PanelTop);
}

int thumbnailSide(const App& app) { return app.lists.metrics.trackRowHeight * 3 / 2; }

// Gathered anew for each use, so the flip, the bands and the painting go by the current sizes.
TrackListSheet sheetOf(const App& app) {
  const AlbumFlowScreen& f = app.flowScreen;
  return {f.infoRows,        static_cast<int>(f.infoRows.size()),           f.infoPanelWidth,
          f.infoPanelHeight, HeaderRows * app.lists.metrics.trackRowHeight, &f.infoHead};
}

TrackListView viewOf(const App& app) {
  return {panelX(app), 0, app.flowScreen.infoPanelWidth, app.geometry.screenHeight, panelY(app)};
}

// A header line at y, left of the thumbnail; gives its height.
int header(App& app, Surface& scratch, const std::string& text, int size, int y) {
  Surface& head = app.flowScreen.infoHead;
  const int u = app.geometry.uiScale;
  // The text gets the width the thumbnail leaves. An empty text or a failed rendering gives height
  // 0, so the line below moves up.
  const int width = head.width - HeaderX * u - thumbnailSide(app) - HeaderGap * u;
  if (text.empty() || width <= 0 ||
      !renderText(scratch, app.fonts, size * u, HeaderWeight, HeaderColour, text,
                  TextSingleLine | TextEndEllipsis, width, size * u, 0, 0))
    return 0;
  blitOnto(head, &app.display, scratch, HeaderX * u, y, 0, 0, 0, 0, BlitKeyed, AlphaOpaque);
  return scratch.height;
}

void drawThumbnail(App& app, const Surface& cover) {
  Surface& head = app.flowScreen.infoHead;
  const int side = thumbnailSide(app);
  Surface thumbnail;
  if (!cover.hasPixels() || !scaleSurface(thumbnail, cover, side, side, true)) return;
  blitOnto(head, &app.display, thumbnail, head.width - thumbnail.width - 1, 1, 0, 0, 0, 0, BlitCopy,
           AlphaOpaque);
}

// The panel's top rows on its background, drawn once: the album's cover
// may leave memory while the panel is open.
bool drawHead(App& app, const AlbumEntry& entry, int width, int height) {
  Surface& head = app.flowScreen.infoHead;
  const int u = app.geometry.uiScale;
  const int rows = std::min(height, HeaderRows * app.lists.metrics.trackRowHeight);
  // The height is the whole panel's, while just the header's rows are drawn into head. A failure
  // empties head and leaves the panel without a size.
  if (!scaleSurfaceRows(head, app.skin.trackListBackground, width, height, 0, rows)) {
    resetSurface(head, false);
    return false;
  }
  Surface scratch;
  int artistHeight = header(app, scratch, entry.artist, ArtistSize, HeaderY * u);
  header(app, scratch, entry.albumName, AlbumSize, HeaderY * u + artistHeight + HeaderGap * u);
  drawThumbnail(app, entry.cover);
  return true;
}

}  // namespace

// The panel is reused while the centre album stays the same, and just its scrolling goes back to
// the top. Otherwise the songs are listed first, because the scroll limits, the panel height and
// the rows need their count.
void buildAlbumInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  ScrollList& list = app.pointer.infoPanelList;
  list.offset = 0;
  if (f.infoPanelAlbum == f.centreAlbum) return;
  app.debug("start load af af");
  f.infoPanelAlbum = f.centreAlbum;
  const AlbumEntry& entry = flow::entry(app, f.centreAlbum);
  f.FolderSongList.clear();
  listMusicFiles(entry.folder, f.FolderSongList);
  // Sorted before the rows are loaded: row numbers index this list, also when a tap picks the song
  // to play.
  sortPathList(f.FolderSongList);
  const int count = static_cast<int>(f.FolderSongList.size());
  const int u = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  applyScrollLimits(list, scrollLimits(count, r, ListMargin, app.geometry));
  f.infoMark = RowMark{};
  f.infoRows = {};
  // Zero sizes stand until the header is drawn. If that fails they remain, so no touch hits the
  // panel and nothing of it is painted.
  f.infoPanelWidth = f.infoPanelHeight = 0;
  resetSongRing(f.infoRing, 0);

  // Twelve songs at a row height of 40 give 14 rows with the header, 560 pixels.
  const int width = app.pictureSizes.albumPictureSide - PanelNarrower * u,
            height = r * (count + HeaderRows);
  if (!drawHead(app, entry, width, height)) return;
  f.infoPanelWidth = width;
  f.infoPanelHeight = height;

  ArtOptions art = artOptions(app);
  const PathList& songs = f.FolderSongList;
  f.infoRows = loadStoredTrackList(
      entry.folder, songs.size(), [&](size_t i) { return std::string(songs[i]); },
      app.sharedReader.get(), art.FastAlbumPic, art.log);
  app.debug(f.infoRows.fromCache ? "has af cache" : "no af cache");
  if (f.infoRows.fromCache)
    for (size_t i = 0; i < f.infoRows.size(); ++i) app.debug("draw %d", static_cast<int>(i));
  app.debug("end load af af");
}

void flipAlbumInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  const AlbumEntry& centre = flow::entry(app, f.centreAlbum);
  stopGlide(app.pointer);
  // Building comes before y is taken, since it sets the scroll offset back to 0. On closing, the
  // panel keeps its offset and y is where it was scrolled to.
  if (!f.infoPanelOpen) buildAlbumInfoPanel(app);
  Surface panel;
  int y = panelY(app);
  trackSheetFlipPicture(app, sheetOf(app), panel, y);  // none leaves it empty, as the flip takes it
  if (!f.infoPanelOpen)
    flipTransition(app, centre.display, panel, centre.y, y, false, false, FlipRightStaysTall, true);
  else
    flipTransition(app, panel, centre.display, y, centre.y, false, false, FlipLeftStaysTall, true);
  // Changed after the transition, as the tests above need the old state.
  f.infoPanelOpen = !f.infoPanelOpen;
  f.infoMark = RowMark{};
}

bool drawAlbumInfoBand(App& app, Surface& band, int top, int height) {
  return drawTrackBand(app, sheetOf(app), band, top, height);
}

// Touch units become pixels first. The right and bottom edges are outside, so a panel of width 0
// takes no touch.
bool onAlbumInfoPanel(const App& app, int x, int y) {
  const AlbumFlowScreen& f = app.flowScreen;
  const int s = app.geometry.uiScale, px = s * x - panelX(app), py = s * y - panelY(app);
  return px >= 0 && px < f.infoPanelWidth && py >= 0 && py < f.infoPanelHeight;
}

// Gives -1 off the panel, on the header or below the last song. At scale 2, row height 80 and
// offset 0 the panel starts at 32, so y 150 gives 300 - 32 - 160 = 108, which is row 1, the second
// song.
int albumInfoRowAt(const App& app, int x, int y) {
  const int r = app.lists.metrics.trackRowHeight;
  if (r <= 0 || !onAlbumInfoPanel(app, x, y)) return -1;
  const int below = app.geometry.uiScale * y - panelY(app) - HeaderRows * r;
  if (below < 0) return -1;
  const int row = below / r;
  return row < static_cast<int>(app.flowScreen.FolderSongList.size()) ? row : -1;
}

void paintAlbumInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  if (f.infoPanelWidth <= 0) return;
  const int s = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  const TrackListView view = viewOf(app);
  const TrackListSheet sheet = sheetOf(app);
  paintTrackRing(app, f.infoRing, sheet, view);
  // The fill covers the ring's picture of the pressed row, so that row is painted again on top of
  // it.
  if (f.infoMark.active) {
    const int y1 = view.listTop + (HeaderRows + f.infoMark.row) * r;
    fillPixelRect(app, app.skin.blueBrush, view.x, y1, view.x + view.width, y1 + r, AlphaOpaque);
    paintTrackBandOver(app, f.infoRing, sheet, view, HeaderRows + f.infoMark.row);
  }
  // AlbumIndex is the playing song's row; a negative one draws no marker. With rows of 40, index 3
  // puts the marker 200 below the list's top, past the two header rows.
  if (f.playingAlbum == f.flowIndex && app.queue.AlbumIndex >= 0) {
    const Surface& marker = app.playback.Paused ? app.skin.pausedMarker : app.skin.playingMarker;
    blitPicture(app, marker, view.x + MarkerX * s,
                view.listTop + (app.queue.AlbumIndex + HeaderRows) * r, BlitCopy, AlphaOpaque);
  }
}

}  // namespace kiv
