// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/song_list.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "media/file_name_title.h"
#include "context/list_geometry.h"
#include "screens/scroll_limits.h"
#include "screens/screen_pen.h"
#include "screens/song_ring.h"

namespace kiv {

namespace {

using G = ListGeometry;
constexpr uint32_t TitleFormat = TextCentre | TextWordBreak;
constexpr int TitleExtraWidth = -10;

void renderSongRow(App& app, Surface& label, int row) {
  const Geometry& g = app.geometry;
  const PathList& songs = app.library.SongListItems;
  std::string name = row < static_cast<int>(songs.size()) ? fileNameTitle(songs[row]) : std::string();
  if (!renderText(label, app.fonts, G::RowTextHeight * g.uiScale, G::RowTextWeight, G::TextColour, name,
                  TextLeft, g.screenWidth, g.screenHeight, 0, G::White))
    resetSurface(label, false);
}

}  // namespace

void paintSongList(App& app, int o) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  const int r = lists.metrics.listRowHeight;
  SongRing& ring = lists.ring;
  SongWindow window = songWindow(o, r, static_cast<int>(app.library.SongListItems.size()), ring.count);
  moveSongRing(ring, window.firstRow,
               [&app](Surface& label, int row) { renderSongRow(app, label, row); });

  int y = window.offset + G::SongRowsPaintTop * s;
  for (int i = 0; i < ring.count; ++i) {
    const Surface& label = ring.labels[(ring.firstSlot + i) % ring.count];
    int labelY = y + (r - label.height) / 2;
    if (labelY > G::SongRowsCovered * s)
      blitPicture(app, label, G::SongTextX * s, labelY, BlitKeyed, AlphaOpaque);
    y += r;
  }
  blit(lists.songHeader, app.display, 0, G::TopBarHeight * s, g.screenWidth, G::SongHeaderHeight * s, 0,
       0, BlitCopy, AlphaOpaque);
  const Surface& title = lists.songTitle;
  blitPicture(app, title, (g.screenWidth - title.width) / 2,
              (lists.metrics.trackRowHeight / 2 - title.height) / 2 + G::SongTitleTop * s, BlitKeyed,
              AlphaOpaque);
  lists.lastSongListPos = app.pointer.songList.offset;
}

void songListRebuilt(App& app) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const Library& lib = app.library;
  setListLimits(app, lists.songLimits, app.pointer.songList, lib.RootSongCount, "nBM");
  app.debug("reset LastClipY");
  lists.lastSongListPos = 0;
  lists.songMark = RowMark{};
  resetSongRing(lists.ring,
                std::min(lists.metrics.ringRows, static_cast<int>(lib.SongListItems.size())));
  if (!renderText(lists.songTitle, app.fonts, lists.metrics.labelFontHeight, G::HeadingWeight, G::White,
                  lib.songListTitle, TitleFormat, g.screenWidth, g.screenHeight, TitleExtraWidth, 0))
    resetSurface(lists.songTitle, false);
  // Until the now-playing bar exists, the title sits on the skin's bar.
  if (!lists.songHeader.hasPixels() && app.skin.barBackground.hasPixels())
    scaleSurface(lists.songHeader, app.skin.barBackground, g.screenWidth,
                 G::SongHeaderHeight * g.uiScale, false);
}

}  // namespace kiv
