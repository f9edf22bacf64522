// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/search_band.h"

#include <cstdio>

#include "context/app.h"
#include "graphics/draw.h"
#include "graphics/image_load.h"
#include "graphics/text.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

constexpr int BandHeight = 56;  // touch units, centred on the screen
constexpr int BandLevel = 22;
constexpr int TextHeight = 15, TextWeight = 700;
constexpr uint32_t White = 0x00FFFFFF;

}  // namespace

void attachSearchBand(App& app) {
  app.library.hooks.progress = [&app](int folders, int songs) { paintSearchBand(app, folders, songs); };
}

void forgetSearchBand(App& app) { app.lists.band.saved = false; }

void paintSearchBand(App& app, int folders, int songs) {
  SearchBandPictures& band = app.lists.band;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  // Before the first showing there is no screen to draw the band over.
  if (app.lifecycle.firstShowPending || app.display.backBuffer.empty() || !beginDraw(app.display))
    return;
  // The band is translucent: each frame starts again from the screen as it
  // was before the first one.
  if (!band.saved) band.saved = loadImage(band.background, &app.display, nullptr, FitNative, 0, 0) == 1;
  const int top = (g.touchHeight - BandHeight) / 2 * s, height = BandHeight * s;
  if (band.saved)
    blit(band.background, app.display, 0, top, g.screenWidth, height, 0, top, BlitCopy, AlphaOpaque);
  fillPixelRect(app, app.skin.blackBrush, 0, top, g.screenWidth, top + height, BandLevel);
  char text[96];
  std::snprintf(text, sizeof text, "Searching…\n%d folders, %d songs", folders, songs);
  if (renderText(band.label, app.fonts, TextHeight * s, TextWeight, White, text, TextCentre,
                 g.screenWidth, height, 0, 0))
    blitPicture(app, band.label, 0, top + (height - band.label.height) / 2, BlitKeyed, AlphaOpaque);
  endDraw(app.display);
}

}  // namespace kiv
