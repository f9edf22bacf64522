// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/track_list_panel.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "media/track_list.h"
#include "playback/playback.h"
#include "screens/song_change.h"
#include "context/art_options.h"
#include "screens/song_ring.h"
#include "screens/track_rows.h"

namespace kiv {

namespace {

constexpr int RowsTop = 8;     // touch units: the rows start a little down the panel
constexpr int RingMargin = 2;  // rows held beyond the view at either end

int rowHeight(const App& app) { return app.lists.metrics.trackRowHeight; }

// The ring's slot of a row it holds, or -1.
int slotOf(const SongRing& ring, int row) {
  if (!ring.initialised || row < ring.firstRow || row >= ring.firstRow + ring.count) return -1;
  return (ring.firstSlot + row - ring.firstRow) % ring.count;
}

// The part of a row picture at y that falls in the view, keyed or copied.
void blitRow(App& app, const Surface& row, const TrackListView& view, int y, uint32_t mode) {
  const int from = std::max(y, view.y), to = std::min(y + row.height, view.y + view.height);
  if (!row.hasPixels() || to <= from) return;
  blit(row, app.display, view.x, from, std::min(row.width, view.width), to - from, 0, from - y, mode,
       AlphaOpaque);
}

}  // namespace

void buildTrackListPanel(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  const PathList& songs = app.queue.AlbumSongList;
  np.trackRows = {};
  np.trackRowCount = 0;
  resetSongRing(np.trackRing, 0);
  if (songs.empty()) return;
  const std::string folder = songFolder(std::string(songs.front()));
  ArtOptions art = artOptions(app);
  np.trackRows = loadStoredTrackList(
      folder, songs.size(), [&](size_t i) { return std::string(songs[i]); }, app.sharedReader.get(),
      art.FastAlbumPic, art.log);
  np.trackRowCount = static_cast<int>(songs.size());
  app.repaintNeeded = true;
}

bool drawTrackListBand(App& app, Surface& band, int width, int top, int height) {
  const NowPlayingScreen& np = app.nowPlaying;
  const int u = app.geometry.uiScale, r = rowHeight(app), rows = np.trackRowCount;
  if (rows == 0 || !scaleSurfaceRows(band, app.skin.trackListBackground, width, r * rows, top, height))
    return false;
  // A row's text reaches a little into the row below it, never further.
  TrackRowPen pen{app, band, {}};
  const int shown = std::min(rows, static_cast<int>(np.trackRows.size()));
  const int first = std::max(0, top / r - 1), last = std::min(shown - 1, (top + height - 1) / r);
  for (int i = first; i <= last; ++i)
    pen.row(i + 1, np.trackRows.row(static_cast<size_t>(i)), RowsTop * u + i * r - top);
  return true;
}

void paintTrackRows(App& app, const TrackListView& view) {
  NowPlayingScreen& np = app.nowPlaying;
  SongRing& ring = np.trackRing;
  const int r = rowHeight(app), rows = np.trackRowCount;
  if (rows == 0 || r <= 0 || view.height <= 0 || !app.skin.trackListBackground.hasPixels()) return;
  const int count = std::min(rows, (view.height + r - 1) / r + 1 + 2 * RingMargin);
  if (ring.count != count || (ring.initialised && ring.labels[0].width != view.width))
    resetSongRing(ring, count);
  const int firstShown = std::clamp((view.y - view.listTop) / r, 0, rows - 1);
  moveSongRing(ring, std::clamp(firstShown - RingMargin, 0, rows - count), [&](Surface& label, int row) {
    if (!drawTrackListBand(app, label, view.width, row * r, r)) resetSurface(label, false);
  });
  for (int row = firstShown; row < ring.firstRow + count; ++row) {
    const int y = view.listTop + row * r;
    if (y >= view.y + view.height) break;
    blitRow(app, ring.labels[static_cast<size_t>(slotOf(ring, row))], view, y, BlitCopy);
  }
}

void paintTrackRowOver(App& app, const TrackListView& view, int row) {
  NowPlayingScreen& np = app.nowPlaying;
  const int slot = slotOf(np.trackRing, row);
  if (slot < 0) return;  // a row out of view shows nothing to press
  blitRow(app, np.trackRing.labels[static_cast<size_t>(slot)], view, view.listTop + row * rowHeight(app),
          BlitKeyed);
}

bool trackListFlipPicture(App& app, Surface& picture, int& y) {
  const int height = app.geometry.screenHeight, total = rowHeight(app) * app.nowPlaying.trackRowCount;
  const int width = app.nowPlaying.at.trackListWidth;
  if (total <= height) return drawTrackListBand(app, picture, width, 0, total);
  const int start = y < 0 ? -y : 0, rows = std::min(height + height / 8, total - start);
  y = 0;
  return rows > 0 && drawTrackListBand(app, picture, width, start, rows);
}

}  // namespace kiv
