// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/now_playing_texts.h"

#include <cstdio>
#include <string>

#include "context/app.h"
#include "screens/player_layout.h"
#include "context/player_geometry.h"
#include "graphics/text.h"
#include "playback/playback.h"
#include "playback/player_message.h"

namespace kiv {

namespace {

// Renders the playing song's strings, the queue position, the player's message and the time
// figures into the pictures held in app.playback.texts. Each public function picks a string and a
// colour and hands them to one of two helpers, one for a single line and one for centred, wrapped
// text. Both helpers take their size from app.lists.metrics. Only renderTime compares with what
// was rendered before and raises app.repaintNeeded; the others render at every call and leave that
// flag alone.
constexpr uint32_t White = PlayerGeometry::TextColour;
constexpr uint32_t Grey = PlayerGeometry::DimTextColour;
constexpr int32_t TextWeight = 400;
constexpr int32_t WrapInset = -70;  // the wrapped texts' box, less this, times the scale
constexpr int WrapLines = 2;        // more of a text ends with an ellipsis

// One line in the small text, or an empty picture for an empty text.
void renderLine(App& app, Surface& picture, const std::string& text, uint32_t colour) {
  // A failed render ends in the same reset as an empty text, so the picture never keeps the
  // previous song's words.
  if (text.empty() || !renderText(picture, app.fonts, app.lists.metrics.smallFontHeight, TextWeight,
                                  colour, text, TextLeft, 0, 0, 0, 0))
    resetSurface(picture, false);
}

// Centred and wrapped to the pane's width less the inset.
void renderWrapped(App& app, Surface& picture, const std::string& text, uint32_t colour) {
  const Geometry& g = app.geometry;
  const int height = app.lists.metrics.smallFontHeight;
  const PaneEdges pane = paneEdges(app);
  if (text.empty() || !renderText(picture, app.fonts, height, TextWeight, colour, text,
                                  TextCentre | TextWordBreak | TextEndEllipsis, pane.right - pane.left,
                                  WrapLines * height, WrapInset * g.uiScale, 0))
    resetSurface(picture, false);
}

}  // namespace

void renderTitleTexts(App& app) {
  const Playback& p = app.playback;
  NowPlayingTexts& t = app.playback.texts;
  renderWrapped(app, t.title, p.title, White);
  renderLine(app, t.titleLine, p.title, White);
  renderWrapped(app, t.album, p.album, Grey);
  renderWrapped(app, t.artist, p.artist, Grey);
}

void renderAlbumPosition(App& app) {
  char text[32];
  // AlbumIndex counts from 0, so index 0 in an album of 12 reads "1 of 12". Two 32-bit figures of
  // at most 11 characters, " of " and the terminator take 27 of the 32 bytes.
  std::snprintf(text, sizeof text, "%d of %d", app.queue.AlbumIndex + 1, app.queue.AlbumLength);
  NowPlayingTexts& t = app.playback.texts;
  renderLine(app, t.albumPosition, text, White);
}

void renderPlayerMessage(App& app) {
  renderWrapped(app, app.playback.texts.message, playerMessage(app.playback), White);
}

void renderTime(App& app, const ShownTime& time) {
  NowPlayingTexts& t = app.playback.texts;
  // Each figure is compared on its own and remembered once rendered, so a call with unchanged
  // times renders nothing and asks for no repaint.
  if (time.elapsed != t.elapsedShown) {
    renderLine(app, t.elapsed, formatTime(time.elapsed), White);
    t.elapsedShown = time.elapsed;
    app.repaintNeeded = true;
  }
  if (time.remaining != t.remainingShown) {
    renderLine(app, t.remaining, formatTime(time.remaining), White);
    t.remainingShown = time.remaining;
    app.repaintNeeded = true;
  }
}

}  // namespace kiv
