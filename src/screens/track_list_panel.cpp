#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "media/track_list.h"
#include "playback/playback.h"
#include "playback/song_change_hooks.h"
#include "screens/album_picture.h"
#include "screens/list_geometry.h"

namespace kiv {

namespace {

// Touch units: the rows start a little down the panel; the number, the
// title and the time have their columns; a title wraps but shows at most
// about two lines.
constexpr int RowsTop = 8;
constexpr int NumberX = 3, TitleX = 35, TitleRightMargin = 68, TimeFromRight = 33, TimeNudge = 2;
constexpr int TitleMaxHeight = 30;
constexpr int TextHeight = 14, TextWeight = 500;
constexpr uint32_t TextColour = ListGeometry::White;

struct RowPen {
  App& app;
  Surface& panel;
  Surface text;

  // text at x in the row from y, centred in the row's upper half.
  void put(const std::string& s, int x, int y, uint32_t format, int boxWidth, int maxHeight) {
    const int u = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
    if (s.empty() || !renderText(text, app.fonts, TextHeight * u, TextWeight, TextColour, s, format, boxWidth,
                                 maxHeight, 0, 0))
      return;
    const int h = maxHeight > 0 ? std::min(text.height, maxHeight) : text.height;
    blitOnto(panel, &app.display, text, x, y + (r / 2 - h) / 2, text.width, h, 0, 0, BlitKeyed, AlphaOpaque);
  }

  void row(int index, const TrackRow& track, int y) {
    const int u = app.geometry.uiScale, w = panel.width;
    char number[16];
    std::snprintf(number, sizeof number, "%d", index + 1);
    put(number, NumberX * u, y, TextSingleLine, 0, 0);
    put(track.title, TitleX * u, y, TextLeft | TextWordBreak, w - TitleRightMargin * u, TitleMaxHeight * u);
    if (track.seconds != 0)
      put(formatTime(static_cast<int32_t>(track.seconds)), w - TimeFromRight * u + TimeNudge, y, TextSingleLine, 0, 0);
  }
};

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
  if (!scaleSurface(panel, app.skin.trackListBackground, app.geometry.screenWidth, r * rows, false)) return;
  RowPen pen{app, panel, {}};
  const int shown = std::min(rows, static_cast<int>(list.rows.size()));
  for (int i = 0; i < shown; ++i) pen.row(i, list.rows[i], RowsTop * u + i * r);
  app.repaintNeeded = true;
}

}  // namespace kiv
