// The flow under the finger: its two buttons, taps on the covers and the
// info panel, and the double tap in the bottom strip that leaves.
#include <algorithm>

#include "app/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "media/folder_picture.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/album_flow_parts.h"

namespace kiv {

namespace {

constexpr int ButtonMargin = 6;
constexpr int BottomStrip = 50;  // touch units: the double tap that leaves
constexpr int PanelTop = 16;
constexpr int RowTextHeight = 13, RowTextWeight = 400;
constexpr uint32_t RowColour = 0xFFFFFF;

struct Rect {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

Rect playRect(const App& app) {
  const int s = app.geometry.uiScale, ht = app.geometry.touchHeight;
  const Surface& play = app.skin.flowPlay;
  return {0, (s * (ht - ButtonMargin) - play.height) / s, (ButtonMargin * s + play.width) / s, ht};
}

Rect infoRect(const App& app) {
  const int s = app.geometry.uiScale, wt = app.geometry.touchWidth, ht = app.geometry.touchHeight;
  return {(s * (wt - ButtonMargin) - app.skin.flowInfo.width) / s, playRect(app).y1, wt, ht};
}

// The queue's songs in the album's folder, in order.
std::vector<std::string> albumSongs(const App& app, const std::string& folder) {
  std::vector<std::string> songs;
  for (std::string_view path : app.queue.PlayQueue) {
    std::string song(path);
    if (songFolder(song) == folder) songs.push_back(std::move(song));
  }
  return songs;
}

// The centre album's numbered track list as one picture.
void buildAlbumInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  if (f.infoPanelAlbum == f.centreAlbum) return;
  const std::string& folder = flow::entry(app, f.centreAlbum).folder;
  f.infoTracks = loadTrackList(folder, albumSongs(app, folder), app.sharedReader.get(), app.settings.FastAlbumPic != 0);
  const int rowHeight = app.lists.metrics.trackRowHeight, u = app.geometry.uiScale;
  const int rows = static_cast<int>(f.infoTracks.rows.size());
  const int width = flow::viewWidth(app) - 2 * f.sizes.sideWidth;
  if (width <= 0 || !sizeSurface(f.infoPanel, width, std::max(1, rows) * rowHeight)) return;
  std::fill(f.infoPanel.pixels.begin(), f.infoPanel.pixels.end(), rgb565(24, 24, 24));
  Surface line;
  for (int m = 0; m < rows; ++m) {
    const TrackRow& row = f.infoTracks.rows[static_cast<size_t>(m)];
    std::string text = std::to_string(m + 1) + ". " + row.title + "  " + formatTime(static_cast<int32_t>(row.seconds));
    if (renderText(line, app.fonts, RowTextHeight * u, RowTextWeight, RowColour, text, TextSingleLine,
                   width - 8 * u, rowHeight, 0, 0))
      blitOnto(f.infoPanel, &app.display, line, 4 * u, m * rowHeight + (rowHeight - line.height) / 2, 0, 0, 0, 0,
               BlitKeyed, 32);
  }
  f.infoPanelAlbum = f.centreAlbum;
  f.infoPanelOffset = 0;
}

void flipInfoPanel(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  if (!f.infoPanelOpen) buildAlbumInfoPanel(app);
  f.infoPanelOpen = !f.infoPanelOpen;
  stopGlide(app.pointer);
}

// A tap on the open panel: a row plays its song, anywhere else closes it.
void tapInfoPanel(App& app, int x, int y) {
  AlbumFlowScreen& f = app.flowScreen;
  const int s = app.geometry.uiScale;
  const int left = (flow::viewWidth(app) - f.infoPanel.width) / 2 / s;
  const int top = f.infoPanelOffset + PanelTop;
  const int m = y >= top ? s * (y - top) / app.lists.metrics.trackRowHeight : -1;
  bool inside = x >= left && x < left + f.infoPanel.width / s;
  if (!inside || m < 0 || m >= static_cast<int>(f.infoTracks.rows.size())) {
    f.infoPanelOpen = false;
    return;
  }
  std::vector<std::string> songs = albumSongs(app, flow::entry(app, f.centreAlbum).folder);
  if (m >= static_cast<int>(songs.size())) return;
  playFromAlbumFlow(app, songs[static_cast<size_t>(m)], f.flowIndex == f.playingAlbum, f.flowIndex < f.playingAlbum);
  f.playingAlbum = f.flowIndex;
}

}  // namespace

void pressAlbumFlow(App& app, int x, int y) {
  AlbumFlowScreen& f = app.flowScreen;
  if (playRect(app).contains(x, y)) {
    f.playPressed = true;
  } else if (infoRect(app).contains(x, y)) {
    f.infoPressed = true;
  } else {
    startDrag(app, x, y);
    if (f.flowMotion != 0) settleFlow(app);  // a touch stops a fling
  }
}

void releaseAlbumFlow(App& app, int x, int y) {
  AlbumFlowScreen& f = app.flowScreen;
  bool play = f.playPressed, info = f.infoPressed;
  f.playPressed = f.infoPressed = false;
  if (play) {
    if (playRect(app).contains(x, y)) togglePause(app);
    return;
  }
  if (info) {
    if (infoRect(app).contains(x, y)) flipInfoPanel(app);
    return;
  }
  const PointerState& p = app.pointer;
  if (!isTap(p.pressX, p.pressY, app.lists.pressTick, x, y, app.platform.clock().tickCount())) return;
  const int u = app.geometry.uiScale, wt = app.geometry.touchWidth;
  bool inStrip = y > app.geometry.touchHeight - BottomStrip;
  if (secondOfDoubleTap(f.taps, x, y, app.platform.clock().tickCount()) && inStrip && !f.infoPanelOpen) {
    leaveAlbumFlow(app);
    return;
  }
  if (f.infoPanelOpen) {
    tapInfoPanel(app, x, y);
    return;
  }
  if (f.albumCount == 0) return;
  // The strip below the covers belongs to the double tap.
  const AlbumEntry& c = flow::entry(app, f.centreAlbum);
  if (inStrip || y <= c.y / u) {
    settleFlow(app);
  } else if (x < c.x / u) {
    moveToPreviousAlbum(app, false);
  } else if (x >= wt - c.x / u) {
    moveToNextAlbum(app, false);
  } else {
    flipInfoPanel(app);
  }
}

}  // namespace kiv
