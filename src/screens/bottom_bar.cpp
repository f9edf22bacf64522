// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

// Draws the list views' bottom strip in one of two forms, the ordinary buttons or the quit
// question, and moves its fade on by one step. The alpha read at the start is used for the whole
// frame; the new one is stored last, and another frame is asked for only if it changed. Button
// frames are placed in touch units, while backgrounds and captions take pixels.
constexpr int BottomBarFadeStep = 8;
constexpr int BackFaceFrame = 2;  // the back button's own face in the strip
// The quit question sits above the buttons on a taller band.
constexpr int QuestionBandRaise = 20;
// The band starts 20 units above barTop and the question 15 above it, so the text begins 5 units
// below the band's top.
constexpr int QuestionRaise = 15;
constexpr int ColumnShade = 24;  // the landscape column's darkness, of 32

// Landscape: the column beside the rows, shaded over them.
void paintColumn(App& app, int x, int alpha) {
  const LayoutPositions& p = app.lists.pos;
  const Geometry& g = app.geometry;
  const int s = g.uiScale;
  // Multiplying before dividing keeps the partial steps of the fade: a full alpha gives 24, and a
  // half alpha gives 12.
  fillPixelRect(app, app.skin.blackBrush, x + p.listBarX * s, p.listBarY * s, x + g.screenWidth,
                g.screenHeight, alpha * ColumnShade / AlphaOpaque);
}

}  // namespace

void paintBottomBar(App& app, int x) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  const CaptionPictures& cap = lists.captions;
  const int s = g.uiScale;
  // A strip slid fully off to the left returns before the fade step, so its alpha stays as it was.
  if (x <= -g.screenWidth) return;
  // Hiding alone does not stop the drawing: a bar that is no longer visible is painted until its
  // alpha has run down to 0.
  if (!lists.bottomBarVisible && lists.bottomBarAlpha == 0) return;
  const int c = lists.bottomBarAlpha;
  const int bw = skin.buttonFrameWidth, bh = skin.buttonHeight;
  const Surface& button = skin.bottomButton;
  const int tx = x / s;  // the strips move in touch units
  auto frame = [&](int buttonX, int buttonY, int index, int alpha) {
    blitStrip(app, button, buttonX, buttonY, bw, bh, index * bw, BlitKeyed, alpha);
  };
  const LayoutPositions& p = lists.pos;
  auto caption = [&](const Surface& label, const PlacedLabel& at, int dx, int alpha) {
    blitPicture(app, label, at.x + dx, at.y, BlitKeyed, alpha);
  };

  if (lists.confirmMode == BarMode::Buttons) {
    if (p.landscape)
      paintColumn(app, x, c);
    else
      blit(skin.listBarBackground, app.display, x, p.barTop * s, g.screenWidth,
           skin.listBarBackground.height, 0, 0, BlitBlend, c);
    // The back button has its own released face: 2 - 0 picks frame 2, and when pressed 2 - 1 picks
    // frame 1, the pressed frame the other buttons use.
    frame(tx + p.backButtonX, p.backButtonY, BackFaceFrame - lists.backPressed, c);
    if (lists.middleButtonShown) {
      frame(tx + p.middleButtonX, p.middleButtonY, lists.middlePressed, c);
      // A pressed button multiplies its caption's alpha by 0, so the frame shows without it.
      caption(cap.nowPlaying, cap.nowPlayingAt, x, (1 - lists.middlePressed) * c);
    }
    frame(tx + p.rightButtonX, p.rightButtonY, lists.rightPressed, c);
    caption(cap.quit, cap.quitAt, x, (1 - lists.rightPressed) * c);
  } else {
    // The question ignores the slide offset x, and only its background follows the fade; its
    // buttons and text are drawn opaque.
    if (p.landscape)
      paintColumn(app, 0, c);
    else
      blit(skin.listBarBackground, app.display, 0, (p.barTop - QuestionBandRaise) * s, g.screenWidth,
           skin.listBarBackground.height, 0, 0, BlitBlend, c);
    frame(p.okButtonX, p.okButtonY, lists.okPressed, AlphaOpaque);
    caption(cap.ok, cap.okAt, 0, (1 - lists.okPressed) * AlphaOpaque);
    frame(p.cancelButtonX, p.cancelButtonY, lists.cancelPressed, AlphaOpaque);
    caption(cap.cancel, cap.cancelAt, 0, (1 - lists.cancelPressed) * AlphaOpaque);
    const int questionWidth = cap.quitLight.width + cap.helpMark.width;
    // Above the buttons in portrait; in the column, in the place between them.
    int questionX = (g.screenWidth - questionWidth) / 2;
    int questionY = (p.barTop - QuestionRaise) * s;
    if (p.landscape) {
      questionX = s * p.middleButtonX + (bw * s - questionWidth) / 2;
      questionY = s * p.middleButtonY + (bh * s - cap.quitLight.height) / 2;
    }
    blitPicture(app, cap.quitLight, questionX, questionY, BlitKeyed, AlphaOpaque);
    blitPicture(app, cap.helpMark, questionX + cap.quitLight.width, questionY, BlitKeyed, AlphaOpaque);
  }

  lists.bottomBarAlpha = lists.bottomBarVisible ? std::min(c + BottomBarFadeStep, AlphaOpaque)
                                                : std::max(c - BottomBarFadeStep, 0);
  if (lists.bottomBarAlpha != c) app.repaintNeeded = true;
}

}  // namespace kiv
