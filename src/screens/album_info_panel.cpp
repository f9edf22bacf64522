// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/album_info_panel.h"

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
#include "screens/track_rows.h"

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

int panelX(const App& app) { return (flow::viewWidth(app) - app.flowScreen.albumInfoPanel.width) / 2; }
int panelY(const App& app) {
  return app.geometry.uiScale * (app.pointer.infoPanelList.offset + PanelTop);
}

int thumbnailSide(const App& app) { return app.lists.metrics.trackRowHeight * 3 / 2; }

// A header line at y, left of the thumbnail; gives its height.
int header(App& app, Surface& scratch, const std::string& text, int size, int y) {
  Surface& panel = app.flowScreen.albumInfoPanel;
  const int u = app.geometry.uiScale;
  const int width = panel.width - HeaderX * u - thumbnailSide(app) - HeaderGap * u;
  if (text.empty() || width <= 0 ||
      !renderText(scratch, app.fonts, size * u, HeaderWeight, HeaderColour, text,
                  TextSingleLine | TextEndEllipsis, width, size * u, 0, 0))
    return 0;
  blitOnto(panel, &app.display, scratch, HeaderX * u, y, 0, 0, 0, 0, BlitKeyed, AlphaOpaque);
  return scratch.height;
}

void drawThumbnail(App& app, const Surface& cover) {
  Surface& panel = app.flowScreen.albumInfoPanel;
  const int side = thumbnailSide(app);
  Surface thumbnail;
  if (!cover.hasPixels() || !scaleSurface(thumbnail, cover, side, side, true)) return;
  blitOnto(panel, &app.display, thumbnail, panel.width - thumbnail.width - 1, 1, 0, 0, 0, 0, BlitCopy,
           AlphaOpaque);
}

}  // namespace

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
  sortPathList(f.FolderSongList);
  const int count = static_cast<int>(f.FolderSongList.size());
  const int u = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  applyScrollLimits(list, scrollLimits(count, r, ListMargin, app.geometry));
  f.infoMark = RowMark{};

  Surface& panel = f.albumInfoPanel;
  const int width = app.pictureSizes.albumPictureSide - PanelNarrower * u;
  if (!scaleSurface(panel, app.skin.trackListBackground, width, r * (count + HeaderRows), false)) {
    resetSurface(panel, false);
    return;
  }
  TrackRowPen pen{app, panel, {}};
  int artistHeight = header(app, pen.text, entry.artist, ArtistSize, HeaderY * u);
  header(app, pen.text, entry.albumName, AlbumSize, HeaderY * u + artistHeight + HeaderGap * u);
  drawThumbnail(app, entry.cover);

  ArtOptions art = artOptions(app);
  TrackList tracks = loadTrackList(
      entry.folder, std::vector<std::string>(f.FolderSongList.begin(), f.FolderSongList.end()),
      app.sharedReader.get(), art.FastAlbumPic, art.log);
  app.debug(tracks.fromCache ? "has af cache" : "no af cache");
  for (size_t i = 0; i < tracks.rows.size(); ++i) {
    if (tracks.fromCache) app.debug("draw %d", static_cast<int>(i));
    pen.row(static_cast<int>(i) + 1, tracks.rows[i], HeaderRows * r + static_cast<int>(i) * r);
  }
  app.debug("end load af af");
}

void flipAlbumInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  const AlbumEntry& centre = flow::entry(app, f.centreAlbum);
  stopGlide(app.pointer);
  if (!f.infoPanelOpen) {
    buildAlbumInfoPanel(app);
    flipTransition(app, centre.display, f.albumInfoPanel, centre.y, panelY(app), false, false,
                   FlipRightStaysTall, true);
  } else {
    flipTransition(app, f.albumInfoPanel, centre.display, panelY(app), centre.y, false, false,
                   FlipLeftStaysTall, true);
  }
  f.infoPanelOpen = !f.infoPanelOpen;
  f.infoMark = RowMark{};
}

bool onAlbumInfoPanel(const App& app, int x, int y) {
  const Surface& panel = app.flowScreen.albumInfoPanel;
  const int s = app.geometry.uiScale, px = s * x - panelX(app), py = s * y - panelY(app);
  return px >= 0 && px < panel.width && py >= 0 && py < panel.height;
}

int albumInfoRowAt(const App& app, int x, int y) {
  const int r = app.lists.metrics.trackRowHeight;
  if (r <= 0 || !onAlbumInfoPanel(app, x, y)) return -1;
  const int below = app.geometry.uiScale * y - panelY(app) - HeaderRows * r;
  if (below < 0) return -1;
  const int row = below / r;
  return row < static_cast<int>(app.flowScreen.FolderSongList.size()) ? row : -1;
}

void paintAlbumInfoPanel(App& app) {
  const AlbumFlowScreen& f = app.flowScreen;
  const Surface& panel = f.albumInfoPanel;
  if (!panel.hasPixels()) return;
  const int s = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  const int x = panelX(app), top = panelY(app);
  blit(panel, app.display, x, top, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
  if (f.infoMark.active) {
    const int y1 = top + (HeaderRows + f.infoMark.row) * r;
    fillPixelRect(app, app.skin.blueBrush, x, y1, x + panel.width, y1 + r, AlphaOpaque);
    blit(panel, app.display, x, y1, panel.width, r, 0, y1 - top, BlitKeyed, AlphaOpaque);
  }
  if (f.playingAlbum == f.flowIndex && app.queue.AlbumIndex >= 0) {
    const Surface& marker = app.playback.Paused ? app.skin.pausedMarker : app.skin.playingMarker;
    blitPicture(app, marker, x + MarkerX * s, top + (app.queue.AlbumIndex + HeaderRows) * r, BlitCopy,
                AlphaOpaque);
  }
}

}  // namespace kiv
