// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/player_screen.h"

#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "context/player_geometry.h"
#include "screens/chrome.h"
#include "screens/player_layout.h"
#include "screens/screen_pen.h"
#include "screens/track_list_panel.h"

namespace kiv {

namespace {

using G = PlayerGeometry;
// Paints the now-playing screen from back to front: the track list or the cover with its info
// strip, then the message band, then the panel with titles, buttons and transport. Positions come
// from the stored layout; pixel positions add the slide offset x, and those in touch units add x
// divided by the scale. The strip and the panel each draw with their stored alpha and then store
// the next step, so painting a frame also advances its fades. Painting also refreshes the seek
// thumb and volume knob positions that touch handling tests against.
constexpr int TopBarHeight = G::TopBarHeight;
constexpr int TrackNumberTop = 15;

// From 0 the strip reaches its top of 30 in six frames.
constexpr int InfoFadeStep = 5, InfoTop = 30;  // the strip never becomes opaque
constexpr int PanelFadeStep = 8;
constexpr int InfoShade = 14, ProgressBackLevel = 20;
constexpr int MessagePad = 4, MessageShade = 24;
constexpr int InfoBarLevel = 20, TransportBarLevel = 15, VolumeBackLevel = 20, VolumeLevel = 30;

int stepFade(App& app, int alpha, bool shown, int step, int top) {
  // The last step is cut to the limit, so 28 plus 5 becomes 30 and 3 minus 5 becomes 0. Once the
  // alpha stops changing, no further repaint is asked for.
  int next = shown ? std::min(alpha + step, top) : std::max(alpha - step, 0);
  if (next != alpha) app.repaintNeeded = true;
  return next;
}

void paintTrackList(App& app, int x) {
  const NowPlayingScreen& np = app.nowPlaying;
  const int s = app.geometry.uiScale;
  const int scroll = app.pointer.trackList.offset;
  // The scroll offset is in touch units and the top in pixels. trackRowAt works from the same sum,
  // so the rows drawn and the rows touched agree.
  const int top = np.at.trackListTop + s * scroll;
  const TrackListView view{x, 0, np.at.trackListWidth, app.geometry.screenHeight, top};
  paintTrackRows(app, view);
  const RowMark& mark = np.trackMark;
  if (mark.active) {
    // The mark is stored without the slide offset, which is added here. The fill covers the row's
    // text, so that row is painted again on top.
    fillPixelRect(app, app.skin.blueBrush, mark.x1 + x, mark.y1, mark.x2 + x, mark.y2, AlphaOpaque);
    paintTrackRowOver(app, view, mark.row);
  }
  // A negative index means that no row gets a marker.
  if (app.queue.AlbumIndex >= 0) {
    const Surface& marker = app.playback.Paused ? app.skin.pausedMarker : app.skin.playingMarker;
    // Since top already holds the list's own top, only the difference of the two constants is
    // added, as the marker's offset within its row. Row 3 with 40 pixel rows lies 120 pixels below
    // top.
    blitPicture(app, marker, x + G::MarkerX * s,
                top + app.queue.AlbumIndex * app.lists.metrics.trackRowHeight +
                    s * (G::MarkerTop - G::TrackListTop),
                BlitCopy, AlphaOpaque);
  }
}

void paintInfoStrip(App& app, int x) {
  NowPlayingScreen& np = app.nowPlaying;
  const PlayerLayout& at = np.at;
  const Skin& skin = app.skin;
  const Geometry& g = app.geometry;
  const NowPlayingTexts& t = app.playback.texts;
  const int s = g.uiScale, p = at.barH, a = np.infoAlpha, tx = x / s;
  const PaneEdges pane = paneEdges(app);
  // The band's lower edge is a position, not a height: barH 60 at scale 2 gives 152. Its shade
  // follows the fade up to 14 and stays there while the rest of the strip goes on to 30.
  fillPixelRect(app, skin.blackBrush, x + pane.left, p + TopBarHeight * s, x + pane.right,
                (p + 8 * s) * 2, std::min(a, InfoShade));
  // The frames stand side by side in one picture, and the remainder keeps the source inside them:
  // a stored 4 shows frame 1.
  if (skin.repeat.hasPixels())
    blit(skin.repeat, app.display, x + pane.left, at.repeatRowY, skin.repeatFrameWidth,
         skin.repeat.height, static_cast<int>(app.settings.RepeatAlbum % 3) * skin.repeatFrameWidth, 0,
         BlitKeyed, a);
  if (skin.shuffle.hasPixels())
    blit(skin.shuffle, app.display, x + at.shuffleX, at.repeatRowY, skin.shuffleFrameWidth,
         skin.shuffle.height, static_cast<int>(app.settings.PlayShuffle % 2) * skin.shuffleFrameWidth, 0,
         BlitKeyed, a);
  blitStrip(app, skin.seekOff, tx + np.seekX, at.progressRowY, 0, 0, 0, BlitCopy,
            std::min(a, ProgressBackLevel));
  // Must come before the knob is drawn, because it updates seekThumbX unless a seek is under way.
  int filled = placeSeekThumb(app);
  // The unlit bar above passes a width of 0, so an empty bar skips this call instead of passing 0.
  if (filled > 0) blitStrip(app, skin.seekOn, tx + np.seekX, at.progressRowY, filled, 0, 0, BlitCopy, a);
  blitPicture(app, skin.seekKnob, x + s * app.keys.seekThumbX, at.progressKnobY, BlitCopy, a);

  // The text hangs from its bottom edge: barH 60 at scale 2 puts that edge at 150, whatever the
  // text's height.
  blitPicture(app, t.albumPosition, x + (pane.left + pane.right - t.albumPosition.width) / 2,
              TrackNumberTop * s + 2 * p - t.albumPosition.height, BlitKeyed, a);
  const int timeY = (p - t.elapsed.height) / 2 + TopBarHeight * s + p;
  // Elapsed time ends at its gap before the bar and grows to the left; remaining time starts after
  // the bar and grows to the right.
  blitPicture(app, t.elapsed, x + s * (np.seekX - at.elapsedGap) - t.elapsed.width, timeY, BlitKeyed, a);
  blitPicture(app, t.remaining, x + s * (np.seekBarLength + np.seekX + at.remainingGap), timeY,
              BlitKeyed, a);
  // Stepped after drawing, so every piece above shares one alpha. Callers keep painting a hidden
  // strip while its alpha is above 0, which lets the fade finish.
  np.infoAlpha = stepFade(app, a, np.infoVisible, InfoFadeStep, InfoTop);
}

void paintCover(App& app, int x) {
  NowPlayingScreen& np = app.nowPlaying;
  const Surface& picture = np.art.hasAlbumPicture ? np.art.albumPicture : app.skin.defaultAlbumPicture;
  if (!np.at.coverShown) {
    // A screen without room for a cover still shows the strip.
    if (np.infoVisible || np.infoAlpha > 0) paintInfoStrip(app, x);
    return;
  }
  blitPicture(app, picture, x + np.art.albumPictureX, np.art.albumPictureY, BlitCopy, AlphaOpaque);
  blitPicture(app, np.art.albumReflection, x + np.art.albumPictureX, np.art.albumPictureBottom, BlitCopy,
              AlphaOpaque);
  if (np.infoVisible || np.infoAlpha > 0) paintInfoStrip(app, x);
}

void paintPressed(App& app, int x, const Surface& button, int buttonX) {
  const Surface& lit = app.skin.pressed;
  const int y = app.nowPlaying.at.transportY;
  // The highlight is centred on the button and may reach past it: a 60 pixel light on a 40 pixel
  // button starts 10 pixels before it.
  blitPicture(app, lit, x + buttonX + (button.width - lit.width) / 2,
              y + (button.height - lit.height) / 2, BlitCopy, AlphaOpaque);
}

void paintTransportBar(App& app, int x, int c) {
  NowPlayingScreen& np = app.nowPlaying;
  const PlayerLayout& at = np.at;
  const Skin& skin = app.skin;
  const Geometry& g = app.geometry;
  const int s = g.uiScale, tx = x / s;
  if (skin.transportBarBackground.hasPixels())
    blit(skin.transportBarBackground, app.display, x + s * at.paneX, app.lists.pos.barTop * s,
         g.screenWidth, skin.transportBarBackground.height, 0, 0, BlitBlend,
         std::min(c, TransportBarLevel));
  // The button shows what a tap will do. playRect makes the same choice, so the touch area matches
  // the picture.
  const Surface& play = app.playback.Paused ? skin.play : skin.pause;
  blitPicture(app, skin.forward, x + at.nextX, at.transportY, BlitCopy, c);
  blitPicture(app, skin.backward, x + at.prevX, at.transportY, BlitCopy, c);
  blitPicture(app, play, x + at.playX, at.transportY, BlitCopy, c);
  if (np.playPressed) paintPressed(app, x, play, at.playX);
  if (np.nextPressed) paintPressed(app, x, skin.forward, at.nextX);
  if (np.prevPressed) paintPressed(app, x, skin.backward, at.prevX);

  blitStrip(app, skin.volumeOff, tx + at.volumeX, at.volumeY, 0, 0, 0, BlitCopy,
            std::min(c, VolumeBackLevel));
  // Limited while still unsigned, so a huge stored value becomes 100 before the cast. Volume 70 on
  // a bar of 150 then fills 105.
  const int volume = static_cast<int>(std::min<uint32_t>(app.settings.MusicVolume, 100));
  const int filled = skin.volumeBarWidth * volume / 100;
  if (filled > 0)
    blitStrip(app, skin.volumeOn, tx + at.volumeX, at.volumeY, filled, 0, 0, BlitCopy,
              std::min(c, VolumeLevel));
  // Stored in pixels without the slide offset, as onVolumeKnob compares it with touches on the
  // resting screen.
  np.volumeKnobX = s * (at.volumeX + filled) - skin.volumeKnob.width / 2;
  blitPicture(app, skin.volumeKnob, x + np.volumeKnobX, at.volumeKnobY, BlitCopy, c);
}

// On a dark band at the height of the cover's middle, across the pane the
// text was wrapped to (the screen in portrait, the empty middle of the pane
// beside the cover in landscape), clear of the bars and their buttons.
void paintMessage(App& app, int x) {
  const Surface& text = app.playback.texts.message;
  if (!text.hasPixels()) return;
  const NowPlayingScreen& np = app.nowPlaying;
  const Geometry& g = app.geometry;
  const Surface& cover = np.art.hasAlbumPicture ? np.art.albumPicture : app.skin.defaultAlbumPicture;
  // The cover's place is used even while the track list is shown, so the message does not move
  // when the two are swapped.
  const int y = np.art.albumPictureY + (cover.height - text.height) / 2, pad = MessagePad * g.uiScale;
  const PaneEdges pane = paneEdges(app);
  fillPixelRect(app, app.skin.blackBrush, x + pane.left, y - pad, x + pane.right, y + text.height + pad,
                MessageShade);
  blitPicture(app, text, x + (pane.left + pane.right - text.width) / 2, y, BlitKeyed, AlphaOpaque);
}

}  // namespace

void paintPlayerScreen(App& app, int x) {
  if (x <= -app.geometry.screenWidth) return;
  if (app.nowPlaying.trackListShown)
    paintTrackList(app, x);
  else
    paintCover(app, x);
  // Painted after the cover or list so that it lies over either, and before the panel so that the
  // panel stays on top.
  paintMessage(app, x);
  paintNowPlayingPanel(app, x);
}

void composePlayerScreen(App& app) {
  clearBackBuffer(app.display, 0);
  paintPlayerScreen(app, 0);
  paintTopBar(app, 0);
}

void paintNowPlayingPanel(App& app, int x) {
  NowPlayingScreen& np = app.nowPlaying;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  const NowPlayingTexts& t = app.playback.texts;
  if (x <= -g.screenWidth) return;
  // A hidden panel is still painted until its alpha reaches 0; after that nothing is drawn or
  // stepped.
  if (!np.panelVisible && np.panelAlpha == 0) return;
  const int s = g.uiScale, p = np.at.barH, c = np.panelAlpha, tx = x / s + np.at.paneX;
  const PaneEdges pane = paneEdges(app);
  blitPicture(app, np.infoBar, x + pane.left, TopBarHeight * s, BlitBlend, std::min(c, InfoBarLevel));

  // Centres the three lines as one block: 48 pixels of text in a 60 pixel bar start 6 pixels down.
  // Text taller than the bar starts at its top.
  int y = std::max(0, p - (t.artist.height + t.title.height + t.album.height)) / 2 + TopBarHeight * s;
  for (const Surface* line : {&t.artist, &t.title, &t.album}) {
    blitPicture(app, *line, x + (pane.left + pane.right - line->width) / 2, y, BlitKeyed, c);
    y += line->height;
  }

  blitStrip(app, skin.upperButtons, tx, G::UpperButtonsY, G::LeftButtonWidth, 0, 0, BlitKeyed, c);
  if (np.trackListShown) {
    const Surface& small =
        np.art.hasAlbumPicture ? np.art.albumPictureSmall : skin.defaultAlbumPictureSmall;
    blitPicture(app, small, x + pane.right - s - small.width, G::UpperButtonsY * s, BlitCopy, c);
  } else {
    // Both buttons share one picture, so the right one is read from LeftButtonWidth onwards.
    blitStrip(app, skin.upperButtons, tx + np.at.paneWidth - skin.upperButtonsWidth / 2,
              G::UpperButtonsY, G::RightButtonWidth, 0, G::LeftButtonWidth, BlitKeyed, c);
  }
  // Gets the alpha from before the step, so the transport bar fades together with the titles.
  // Without soft keys the bar is skipped, and volumeKnobX is not refreshed.
  if (!app.settings.NoSoftKey) paintTransportBar(app, x, c);
  np.panelAlpha = stepFade(app, c, np.panelVisible, PanelFadeStep, AlphaOpaque);
}

void paintAlbumFlowButtons(App& app) {
  const NowPlayingScreen& np = app.nowPlaying;
  const Skin& skin = app.skin;
  const PlayerLayout& at = np.at;
  // These buttons follow the list screens' top bar alpha, which is only read here and not stepped.
  const int a = app.lists.topBarAlpha;
  blitPicture(app, app.playback.Paused ? skin.flowPlay : skin.flowPause, at.flowPlayX, at.flowButtonY,
              BlitCopy, a);
  if (np.flowPlayPressed) blitPicture(app, skin.flowPressed, at.flowPlayX, at.flowButtonY, BlitCopy, a);
  blitPicture(app, skin.flowInfo, at.flowInfoX, at.flowButtonY, BlitCopy, a);
  if (np.flowInfoPressed) blitPicture(app, skin.flowPressed, at.flowInfoX, at.flowButtonY, BlitCopy, a);
}

}  // namespace kiv
