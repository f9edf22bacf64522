// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/slide_transition.h"

#include <algorithm>

#include "context/app.h"
#include "context/timer_ids.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "context/list_geometry.h"
#include "screens/player_screen.h"
#include "screens/screen_pen.h"
#include "screens/search_band.h"

namespace kiv {

namespace {

// Slides one picture out and another in, blocking the caller until the entering one reaches its
// resting x. The start positions are fixed before the loop; each frame then sleeps, clears the
// back buffer, moves both pictures and paints the chrome over them. Once the loop ends, the search
// band's saved background is dropped because the screen has changed, and the frame timer runs
// again.
int centred(int screenWidth, const Surface& picture) {
  return picture.width == 0 ? 0 : (screenWidth - picture.width) / 2;
}

}  // namespace

const Surface& blankScreen(App& app) {
  Surface& blank = app.transition.blank;
  const Geometry& g = app.geometry;
  // The blank picture is kept between calls and sized again only when the screen's size differs.
  if (blank.width != g.screenWidth || blank.height != g.screenHeight) {
    if (sizeSurface(blank, g.screenWidth, g.screenHeight))
      std::fill(blank.pixels.begin(), blank.pixels.end(), 0);
    blank.alphaSize = 0;
  }
  return blank;
}

void slideTransition(App& app, const Surface& left, const Surface& right, int leftX, int leftY,
                     int rightX, int rightY, int direction, bool carryMark, int stepDelay, bool fast,
                     int barDriver, int playerDriver) {
  MessageLoop& loop = app.loop();
  loop.killTimer(TimerFrame);
  const int ws = app.geometry.screenWidth;
  const int frames = fast ? 4 : 8;
  const int step = ws / frames;
  const int gap = app.transition.slideGap;
  // With a screen and picture both 800 wide and a gap of 20, a picture entering from the left
  // starts at -820. The leaving one gets no shift and starts centred.
  if (leftX == 0) leftX = centred(ws, left) + (direction == SlideRight ? -gap - ws : 0);
  if (rightX == 0) rightX = centred(ws, right) + (direction == SlideLeft ? ws + gap : 0);
  RowMark& mark = app.lists.songMark;

  auto chrome = [&] {
    // The lambda captures by reference, so each call sees the positions of the current frame. An
    // unlisted playerDriver puts the player one screen width to the left.
    int barX = barDriver == BarFollowsLeft ? leftX : barDriver == BarFollowsRight ? rightX : 0;
    int playerX = playerDriver == PlayerFollowsLeft    ? leftX
                  : playerDriver == PlayerFollowsRight ? rightX
                  : playerDriver == PlayerStays        ? 0
                                                       : -ws;
    paintBottomBar(app, barX);
    paintPlayerScreen(app, playerX);
    paintTopBar(app, 0);
  };
  bool arrived = false;
  for (int frame = 1; !arrived; ++frame) {
    app.platform.clock().sleep(static_cast<uint32_t>(stepDelay));
    // If drawing can't begin, the slide ends early, but the steps after the loop still run, so the
    // timer is restarted.
    if (!beginDraw(app.display)) break;
    clearBackBuffer(app.display, 0);
    if (direction == SlideLeft) {
      const int rest = centred(ws, left);
      rightX -= step;
      // The frame cap makes up for the gap and for what the integer step drops: at width 1366,
      // eight steps of 170 cover only 1360.
      if (rightX <= rest || frame >= frames) rightX = rest;
      leftX -= step;
      arrived = rightX == rest;
      if (!arrived) blit(left, app.display, leftX, leftY, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
      blit(right, app.display, rightX, rightY, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
      // The stored mark itself moves with the leaving picture, so it doesn't return to its row
      // after the slide.
      if (carryMark && mark.active) {
        mark.x1 -= step;
        mark.x2 -= step;
        fillPixelRect(app, app.skin.blackBrush, mark.x1, mark.y1, mark.x2, mark.y2,
                      ListGeometry::MarkLevel);
      }
    } else {
      const int rest = centred(ws, right);
      // Clamping to rest lets the exact comparison below end the loop even when the last step
      // would overshoot.
      leftX = std::min(rest, leftX + step);
      rightX += step;
      arrived = leftX == rest;
      if (!arrived) blit(right, app.display, rightX, rightY, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
      blit(left, app.display, leftX, leftY, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
    }
    chrome();
    endDraw(app.display);
  }
  forgetSearchBand(app);
  loop.setTimer(TimerFrame, FramePeriodMs);
  app.repaintNeeded = true;
}

}  // namespace kiv
