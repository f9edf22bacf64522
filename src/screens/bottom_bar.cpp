// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "context/app.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/screen_pen.h"

namespace kiv {

namespace {

constexpr int BottomBarFadeStep = 8;
constexpr int BackFaceFrame = 2;  // the back button's own face in the strip
// The quit question sits above the buttons on a taller band.
constexpr int QuestionBandRaise = 20;
constexpr int QuestionRaise = 15;

}  // namespace

void paintBottomBar(App& app, int x) {
  ListScreens& lists = app.lists;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  const CaptionPictures& cap = lists.captions;
  const int s = g.uiScale;
  if (x <= -g.screenWidth) return;
  if (!lists.bottomBarVisible && lists.bottomBarAlpha == 0) return;
  const int c = lists.bottomBarAlpha;
  const int bw = skin.buttonFrameWidth, bh = skin.buttonHeight;
  const Surface& button = skin.bottomButton;
  const int tx = x / s;  // the strips move in touch units
  auto frame = [&](int buttonX, int index, int alpha) {
    blitStrip(app, button, buttonX, lists.pos.buttonTop, bw, bh, index * bw, BlitKeyed, alpha);
  };
  auto caption = [&](const Surface& label, const PlacedLabel& at, int dx, int alpha) {
    blitPicture(app, label, at.x + dx, at.y, BlitKeyed, alpha);
  };

  if (lists.confirmMode == BarMode::Buttons) {
    blit(skin.listBarBackground, app.display, x, lists.pos.barTop * s, g.screenWidth,
         skin.listBarBackground.height, 0, 0, BlitBlend, c);
    frame(tx + lists.pos.backButtonX, BackFaceFrame - lists.backPressed, c);
    if (lists.middleButtonShown) {
      frame(tx + lists.pos.middleButtonX, lists.middlePressed, c);
      caption(cap.nowPlaying, cap.nowPlayingAt, x, (1 - lists.middlePressed) * c);
    }
    frame(tx + lists.pos.rightButtonX, lists.rightPressed, c);
    caption(cap.quit, cap.quitAt, x, (1 - lists.rightPressed) * c);
  } else {
    blit(skin.listBarBackground, app.display, 0, (lists.pos.barTop - QuestionBandRaise) * s,
         g.screenWidth, skin.listBarBackground.height, 0, 0, BlitBlend, c);
    frame(lists.pos.okButtonX, lists.okPressed, AlphaOpaque);
    caption(cap.ok, cap.okAt, 0, (1 - lists.okPressed) * AlphaOpaque);
    frame(lists.pos.cancelButtonX, lists.cancelPressed, AlphaOpaque);
    caption(cap.cancel, cap.cancelAt, 0, (1 - lists.cancelPressed) * AlphaOpaque);
    int questionX = (g.screenWidth - cap.quitLight.width - cap.helpMark.width) / 2;
    int questionY = (lists.pos.barTop - QuestionRaise) * s;
    blitPicture(app, cap.quitLight, questionX, questionY, BlitKeyed, AlphaOpaque);
    blitPicture(app, cap.helpMark, questionX + cap.quitLight.width, questionY, BlitKeyed, AlphaOpaque);
  }

  lists.bottomBarAlpha = lists.bottomBarVisible ? std::min(c + BottomBarFadeStep, AlphaOpaque)
                                                : std::max(c - BottomBarFadeStep, 0);
  if (lists.bottomBarAlpha != c) app.repaintNeeded = true;
}

}  // namespace kiv
