#include <algorithm>

#include "app/app.h"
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
  Layout& lay = app.layout;
  const Geometry& g = app.geometry;
  const Skin& skin = app.skin;
  const CaptionPictures& cap = lay.captions;
  const int s = g.uiScale;
  if (x <= -g.screenWidth) return;
  if (!lay.bottomBarVisible && lay.bottomBarAlpha == 0) return;
  const int c = lay.bottomBarAlpha;
  const int bw = skin.buttonFrameWidth, bh = skin.buttonHeight;
  const Surface& button = skin.bottomButton;
  const int tx = x / s;  // the strips move in touch units
  auto frame = [&](int buttonX, int index, int alpha) {
    blitStrip(app, button, buttonX, lay.pos.buttonTop, bw, bh, index * bw, BlitKeyed, alpha);
  };
  auto caption = [&](const Surface& label, const PlacedLabel& at, int dx, int alpha) {
    blitPicture(app, label, at.x + dx, at.y, BlitKeyed, alpha);
  };

  if (lay.confirmMode == 0) {
    blit(skin.listBarBackground, app.display, x, lay.pos.barTop * s, g.screenWidth,
         skin.listBarBackground.height, 0, 0, BlitBlend, c);
    frame(tx + lay.pos.backButtonX, BackFaceFrame - lay.backPressed, c);
    if (lay.middleButtonShown) {
      frame(tx + lay.pos.middleButtonX, lay.middlePressed, c);
      caption(cap.nowPlaying, cap.nowPlayingAt, x, (1 - lay.middlePressed) * c);
    }
    frame(tx + lay.pos.rightButtonX, lay.rightPressed, c);
    caption(cap.quit, cap.quitAt, x, (1 - lay.rightPressed) * c);
  } else {
    blit(skin.listBarBackground, app.display, 0, (lay.pos.barTop - QuestionBandRaise) * s,
         g.screenWidth, skin.listBarBackground.height, 0, 0, BlitBlend, c);
    frame(lay.pos.okButtonX, lay.okPressed, AlphaOpaque);
    caption(cap.ok, cap.okAt, 0, (1 - lay.okPressed) * AlphaOpaque);
    frame(lay.pos.cancelButtonX, lay.cancelPressed, AlphaOpaque);
    caption(cap.cancel, cap.cancelAt, 0, (1 - lay.cancelPressed) * AlphaOpaque);
    int questionX = (g.screenWidth - cap.quitLight.width - cap.helpMark.width) / 2;
    int questionY = (lay.pos.barTop - QuestionRaise) * s;
    blitPicture(app, cap.quitLight, questionX, questionY, BlitKeyed, AlphaOpaque);
    blitPicture(app, cap.helpMark, questionX + cap.quitLight.width, questionY, BlitKeyed, AlphaOpaque);
  }

  lay.bottomBarAlpha = lay.bottomBarVisible ? std::min(c + BottomBarFadeStep, AlphaOpaque)
                                            : std::max(c - BottomBarFadeStep, 0);
  if (lay.bottomBarAlpha != c) lay.repaintNeeded = true;
}

}  // namespace kiv
