// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/player_layout.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/song_change.h"
#include "context/player_geometry.h"
#include "graphics/geometry.h"

namespace kiv {

namespace {

// Turns the screen geometry, the skin's picture sizes and the heights of the title texts into the
// positions that painting and touch handling read. A layout pass settles the info bar's height
// first, then the pane, then the strip, transport and volume pieces, and the cover last, because
// later steps read what earlier ones stored. Some results are in touch units and others in screen
// pixels; uiScale times a touch unit gives pixels. The seek thumb follows the play position, so it
// is placed on each call from painting or a press instead of once per layout.
constexpr int InfoBarMinHeight = PlayerGeometry::InfoBarMinHeight;
constexpr int TopBarHeight = PlayerGeometry::TopBarHeight;
constexpr int BarArea = PlayerGeometry::BarAreaHeight;
constexpr int VolumeFromBottom = 14;
constexpr int FlowButtonMargin = 6;
// The time labels' gaps from the progress bar, in touch units: a song start
// and a layout pass place them slightly differently, and the last one wins.
constexpr int StartElapsedGap = 5, StartRemainingGap = 4;
constexpr int LayoutElapsedGap = 6, LayoutRemainingGap = 6;

using G = PlayerGeometry;

// The pane keeps the portrait arrangement; in landscape it stands right of
// the cover, and the track list takes the cover's place. A landscape screen
// too small for a cover keeps the portrait arrangement without one.
void placePane(App& app) {
  PlayerLayout& at = app.nowPlaying.at;
  const Geometry& g = app.geometry;
  const int s = g.uiScale, cover = landscapeCoverSide(g);
  const bool landscape = app.lists.pos.landscape;
  at.paneX = landscape ? cover : 0;
  at.paneWidth = g.touchWidth - at.paneX;
  at.coverShown = !landscape || cover > 0;
  // Without a cover the track list hangs below the info bar as in portrait.
  const bool beside = landscape && cover > 0;
  // The list's width and top are pixels, while paneX and paneWidth are touch units: a cover side
  // of 200 at scale 2 gives a list 400 pixels wide.
  at.trackListWidth = beside ? s * cover : g.screenWidth;
  at.trackListTop =
      beside ? s * (G::TopBarHeight + G::LandscapeTrackListGap) : at.barH + s * G::TrackListTop;
}

}  // namespace

PaneEdges paneEdges(const App& app) {
  const PlayerLayout& at = app.nowPlaying.at;
  const int s = app.geometry.uiScale;
  // The full width comes straight from the screen, so it holds even where scale times touch width
  // falls short of it.
  if (at.paneX == 0) return {0, app.geometry.screenWidth};
  return {s * at.paneX, s * (at.paneX + at.paneWidth)};
}

int landscapeCoverSide(const Geometry& g) {
  // The square must fit both the height under the top bar and the width left after the pane's
  // minimum; a side below the minimum, even a negative one, becomes 0.
  const int side = std::min(g.touchHeight - G::TopBarHeight, g.touchWidth - G::LandscapePaneMin);
  return side >= G::LandscapeCoverMin ? side : 0;
}

void layoutTitlePanel(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  PlayerLayout& at = np.at;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  const NowPlayingTexts& t = app.playback.texts;
  const int u = g.uiScale;
  const int height = std::max(InfoBarMinHeight * u, t.title.height + t.album.height + t.artist.height);
  // The background is stretched to the longer screen side, so one bar spans the width in either
  // orientation.
  if (!scaleSurface(np.infoBar, skin.barBackground, std::max(g.screenWidth, g.screenHeight), height,
                    false))
    resetSurface(np.infoBar, false);
  at.barH = height;
  // Centres the button in a second band, as tall as the info bar and directly below it. This is in
  // pixels, while progressRowY is in touch units.
  at.repeatRowY = (height - skin.repeat.height) / 2 + TopBarHeight * u + height;
  at.progressRowY = height / u + (height / u - skin.seekBarHeight) / 2 + TopBarHeight;
  // Lines up the middles of knob and bar: at scale 2, a bar height of 4 and a 20 pixel knob give
  // -6, so the knob starts 6 pixels above the bar.
  at.progressKnobY = u * at.progressRowY + (u * skin.seekBarHeight - skin.seekKnob.height) / 2;
  at.elapsedGap = StartElapsedGap;
  at.remainingGap = StartRemainingGap;
  placePane(app);
}

void computePlayerLayout(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  PlayerLayout& at = np.at;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  // Has to run first: the pane and barH it sets are read below and by placeAlbumPicture.
  layoutTitlePanel(app);
  const int s = g.uiScale, ht = g.touchHeight, px = at.paneX, wt = at.paneWidth;
  const int ws = px == 0 ? g.screenWidth : s * wt;  // the pane in pixels, as the painters' edges
  at.shuffleX = s * px + s + ws - skin.shuffleFrameWidth;
  np.seekX = px + (wt - skin.seekBarWidth) / 2;
  np.seekBarLength = skin.seekBarWidth;
  np.seekThumbWidth = skin.seekKnob.width;
  at.transportY = (ht - BarArea) * s;
  at.prevX = s * px + skin.backward.width * 3 / 2;
  at.playX = s * px + (ws - skin.play.width) / 2;
  // Mirrors prevX: with 40 pixel buttons, previous starts 60 pixels inside the pane's left edge
  // and next ends 60 pixels before its right edge.
  at.nextX = s * px + ws - skin.forward.width * 5 / 2;
  at.volumeX = px + (wt - skin.volumeBarWidth) / 2;
  at.volumeY = ht - VolumeFromBottom;
  at.volumeKnobY = (skin.volumeBarHeight * s - skin.volumeKnob.height) / 2 + s * (ht - VolumeFromBottom);
  at.flowPlayX = FlowButtonMargin * s;
  // The album flow's buttons are measured from the whole screen, not from the pane.
  at.flowInfoX = s * (g.touchWidth - FlowButtonMargin) - skin.flowInfo.width;
  at.flowButtonY = s * (ht - FlowButtonMargin) - skin.flowPlay.height;
  at.elapsedGap = LayoutElapsedGap;
  at.remainingGap = LayoutRemainingGap;
  if (np.art.hasAlbumPicture)
    placeAlbumPicture(app);
  else
    showDefaultAlbumPicture(app);
}

void placeAlbumPicture(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  const Surface& picture = np.art.hasAlbumPicture ? np.art.albumPicture : app.skin.defaultAlbumPicture;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  if (np.at.paneX > 0) {  // landscape: centred left of the pane, below the status bar
    np.art.albumPictureX = (s * np.at.paneX - picture.width) / 2;
    // A picture taller than the space is held at the status bar's lower edge: 400 free pixels put
    // a 300 pixel picture 50 down, a 500 pixel one 0 down.
    np.art.albumPictureY =
        s * TopBarHeight + std::max(0, g.screenHeight - s * TopBarHeight - picture.height) / 2;
  } else {
    np.art.albumPictureX = (g.screenWidth - picture.width) / 2;
    np.art.albumPictureY = std::max(0, np.at.barH + TopBarHeight * s);
  }
  np.art.albumPictureBottom = np.art.albumPictureY + picture.height;
}

int placeSeekThumb(App& app) {
  const NowPlayingScreen& np = app.nowPlaying;
  const Playback& pb = app.playback;
  // During a seek the finger owns seekThumbX, so it is only read here.
  if (app.keys.seeking) return app.keys.seekThumbX - np.seekX;
  // The product is taken in 64 bits before dividing: 90 of 240 seconds on a bar of 200 fills 75. A
  // zero duration fills nothing.
  int filled = pb.DurationSeconds == 0 ? 0
                                       : static_cast<int>(static_cast<int64_t>(np.seekBarLength) *
                                                          pb.PositionSeconds / pb.DurationSeconds);
  // The knob's width is in pixels, so its half is scaled down to touch units to centre the knob on
  // the filled end.
  app.keys.seekThumbX = np.seekX + filled - (np.seekThumbWidth / 2) / app.geometry.uiScale;
  return filled;
}

void showDefaultAlbumPicture(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  // Cleared before placing, because placeAlbumPicture picks the picture to measure by this flag.
  np.art.hasAlbumPicture = false;
  placeAlbumPicture(app);
  if (!makeReflection(np.art.albumReflection, app.skin.defaultAlbumPicture, 0))
    resetSurface(np.art.albumReflection, false);
}

}  // namespace kiv
