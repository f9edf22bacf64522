// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/song_list.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "media/file_name_title.h"
#include "context/list_geometry.h"
#include "screens/find_field.h"
#include "screens/scroll_limits.h"
#include "screens/screen_pen.h"
#include "screens/song_ring.h"

namespace kiv {

namespace {

using G = ListGeometry;
// The heading is one line: a root too long for it keeps its last folders.
constexpr uint32_t TitleFormat = TextCentre | TextSingleLine | TextPathEllipsis;
constexpr int TitleExtraWidth = -10;
// The playing song's marker at the rows' right end, and the gap before it.
constexpr int MarkerRight = 6, MarkerGap = 4;

// Leaves room for the text indent, the marker and its margins: at scale 2 the marker's margin and
// gap take 20 pixels. The maximum keeps the width from falling below RowTextHeight on a very
// narrow screen.
int songTextWidth(const App& app) {
  const Geometry& g = app.geometry;
  const int room = g.uiScale * (G::SongTextX + MarkerRight + MarkerGap) + app.skin.playingMarker.width;
  return std::max(g.screenWidth - room, G::RowTextHeight);
}

// The row of the queue's current song, or -1.
int playingSongRow(const App& app, int firstRow, int count) {
  // The index must be checked against the queue's length before the queue is read below.
  const QueueState& q = app.queue;
  if (q.AlbumIndex < 0 || q.QueueIndex >= q.QueueLength) return -1;
  const std::string_view playing = q.PlayQueue[q.QueueIndex];
  const PathList& songs = app.library.SongListItems;
  // Only the rows in the window are compared, so the cost doesn't grow with the list. If a path
  // occurs twice in view, the upper row gets the marker.
  for (int row = firstRow; row < firstRow + count && row < static_cast<int>(songs.size()); ++row)
    if (songs[row] == playing) return row;
  return -1;
}

// Fills one ring label with its song's title. A row past the end of the list gets an empty name.
// If rendering fails the label is reset, because a reused slot could otherwise still show the row
// it held before.
void renderSongRow(App& app, Surface& label, int row) {
  const Geometry& g = app.geometry;
  const PathList& songs = app.library.SongListItems;
  std::string name = row < static_cast<int>(songs.size()) ? fileNameTitle(songs[row]) : std::string();
  const int height = G::RowTextHeight * g.uiScale;
  if (!renderText(label, app.fonts, height, G::RowTextWeight, G::TextColour, name,
                  TextLeft | TextEndEllipsis, songTextWidth(app), height, 0, G::White))
    resetSurface(label, false);
}

}  // namespace

// The ring is moved to the window before its labels are read. The rows are painted first, so that
// the header covers those scrolled beneath it; the title and the find field follow on top.
void paintSongList(App& app, int o) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  const int r = lists.metrics.listRowHeight;
  SongRing& ring = lists.ring;
  SongWindow window = songWindow(o, r, static_cast<int>(app.library.SongListItems.size()), ring.count);
  moveSongRing(ring, window.firstRow,
               [&app](Surface& label, int row) { renderSongRow(app, label, row); });

  // The leftover offset is zero or negative inside the list, which shifts the first row partly out
  // at the top. It is positive when the list is pulled down past its start.
  int y = window.offset + G::SongRowsPaintTop * s;
  const int playing = playingSongRow(app, window.firstRow, ring.count);
  const Surface& marker = app.playback.Paused ? app.skin.pausedMarker : app.skin.playingMarker;
  for (int i = 0; i < ring.count; ++i) {
    // Slots wrap round: with 12 labels and firstSlot 10, the fourth row (i = 3) is in slot 1.
    const Surface& label = ring.labels[(ring.firstSlot + i) % ring.count];
    int labelY = y + (r - label.height) / 2;
    // A label whose top is still within the covered height is skipped whole, not clipped. The
    // marker below has its own test because its height, and so its top, can differ.
    if (labelY > G::SongRowsCovered * s)
      blitPicture(app, label, G::SongTextX * s, labelY, BlitKeyed, AlphaOpaque);
    const int markerY = y + (r - marker.height) / 2;
    if (window.firstRow + i == playing && markerY > G::SongRowsCovered * s)
      blitPicture(app, marker, g.screenWidth - MarkerRight * s - marker.width, markerY, BlitCopy,
                  AlphaOpaque);
    y += r;
  }
  blit(lists.songHeader, app.display, 0, G::TopBarHeight * s, g.screenWidth, G::SongHeaderHeight * s, 0,
       0, BlitCopy, AlphaOpaque);
  const Surface& title = lists.songTitle;
  blitPicture(app, title, (g.screenWidth - title.width) / 2,
              (lists.metrics.trackRowHeight / 2 - title.height) / 2 + G::SongTitleTop * s, BlitKeyed,
              AlphaOpaque);
  paintFindField(app);
  lists.lastSongListPos = app.pointer.songList.offset;
}

// Brings the limits, ring, mark and title into line with a new search result. The labels aren't
// rendered here; the next paint does that through moveSongRing.
void songListRebuilt(App& app) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const Library& lib = app.library;
  forgetFind(app);
  setListLimits(app, lists.songLimits, app.pointer.songList, lib.RootSongCount, "nBM");
  app.debug("reset LastClipY");
  lists.lastSongListPos = 0;
  // The mark holds coordinates of a row in the previous list.
  lists.songMark = RowMark{};
  // The ring never gets more slots than there are songs: 3 songs with ringRows 12 give 3. An empty
  // list gives 0, and painting then draws no rows.
  resetSongRing(lists.ring,
                std::min(lists.metrics.ringRows, static_cast<int>(lib.SongListItems.size())));
  if (!renderText(lists.songTitle, app.fonts, lists.metrics.labelFontHeight, G::HeadingWeight, G::White,
                  lib.songListTitle, TitleFormat, g.screenWidth, g.screenHeight, TitleExtraWidth, 0))
    resetSurface(lists.songTitle, false);
  // An existing header is kept, so a change of window size has to call fitSongHeader directly.
  if (!lists.songHeader.hasPixels()) fitSongHeader(app);
}

// The title sits on the skin's bar.
void fitSongHeader(App& app) {
  const Geometry& g = app.geometry;
  // Without the skin's bar the header stays as it was; while it has no pixels, each rebuild tries
  // again.
  if (app.skin.barBackground.hasPixels())
    scaleSurface(app.lists.songHeader, app.skin.barBackground, g.screenWidth,
                 G::SongHeaderHeight * g.uiScale, false);
}

}  // namespace kiv
