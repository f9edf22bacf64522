// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "media/track_list.h"
#include "playback/playback.h"
#include "screens/song_change.h"
#include "context/art_options.h"
#include "screens/track_rows.h"

namespace kiv {

namespace {

constexpr int RowsTop = 8;  // touch units: the rows start a little down the panel

}  // namespace

void buildTrackListPanel(App& app) {
  Surface& panel = app.nowPlaying.trackListPanel;
  const int u = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  const PathList& songs = app.queue.AlbumSongList;
  resetSurface(panel, false);
  if (songs.empty()) return;
  const std::string folder = songFolder(std::string(songs.front()));
  ArtOptions art = artOptions(app);
  TrackList list = loadTrackList(folder, std::vector<std::string>(songs.begin(), songs.end()),
                                 app.sharedReader.get(), art.FastAlbumPic, art.log);
  const int rows = static_cast<int>(songs.size());
  if (!scaleSurface(panel, app.skin.trackListBackground, app.nowPlaying.at.trackListWidth, r * rows,
                    false))
    return;
  TrackRowPen pen{app, panel, {}};
  const int shown = std::min(rows, static_cast<int>(list.rows.size()));
  for (int i = 0; i < shown; ++i) pen.row(i + 1, list.rows[i], RowsTop * u + i * r);
  app.repaintNeeded = true;
}

}  // namespace kiv
