// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/track_list_panel.h"

#include "context/app.h"
#include "media/track_list.h"
#include "playback/playback.h"
#include "screens/song_change.h"
#include "context/art_options.h"
#include "screens/song_ring.h"

namespace kiv {

namespace {

// Hands the now-playing screen's rows, ring and width to the shared track sheet code, which does
// the drawing. buildTrackListPanel loads the rows and empties the ring; until it has found songs
// the sheet has no height and the other functions draw nothing. They describe the list afresh
// through sheetOf on each call, so a new row height or scale takes effect at the next one.
constexpr int RowsTop = 8;  // touch units: the rows start a little down the panel

int rowHeight(const App& app) { return app.lists.metrics.trackRowHeight; }

// The sheet refers to np.trackRows instead of copying it, so it must not outlive the call it is
// made for.
TrackListSheet sheetOf(const App& app, int width) {
  const NowPlayingScreen& np = app.nowPlaying;
  return {np.trackRows,
          np.trackRowCount,
          width,
          rowHeight(app) * np.trackRowCount,
          RowsTop * app.geometry.uiScale,
          nullptr};
}

}  // namespace

void buildTrackListPanel(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  const PathList& songs = app.queue.AlbumSongList;
  np.trackRows = {};
  np.trackRowCount = 0;
  // A ring of 0 bands never matches the count paintTrackRing works out, so the next paint sets it
  // up anew and no row picture of the previous album is shown.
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
  return drawTrackBand(app, sheetOf(app, width), band, top, height);
}

void paintTrackRows(App& app, const TrackListView& view) {
  paintTrackRing(app, app.nowPlaying.trackRing, sheetOf(app, view.width), view);
}

void paintTrackRowOver(App& app, const TrackListView& view, int row) {
  paintTrackBandOver(app, app.nowPlaying.trackRing, sheetOf(app, view.width), view, row);
}

bool trackListFlipPicture(App& app, Surface& picture, int& y) {
  return trackSheetFlipPicture(app, sheetOf(app, app.nowPlaying.at.trackListWidth), picture, y);
}

}  // namespace kiv
