// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/flip_transition.h"

#include <algorithm>

#include "context/app.h"
#include "context/timer_ids.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/player_screen.h"
#include "screens/search_band.h"

namespace kiv {

namespace {

// The flat phases shrink or grow the picture by 1/32 of its size per frame
// and move it by 1/64 of its height; the turning phases take 8 steps of an
// eighth of the width, of which 7 are drawn.
constexpr int FlatFrames = 2, TurnFrames = 7, TurnSteps = 8;
constexpr int SizeStep = 32, MoveStep = 64;
constexpr int TurnFrameMs = 25;          // at least this between perspective frames
constexpr int FlowKeyFill = 0x10101010;  // 0x1010 shows the side covers through

struct Flip {
  App& app;
  int direction;
  bool inAlbumFlow;
  int areaWidth;  // pixels from the left edge the picture is centred in
  uint32_t lastPresent = 0;
  Surface scaled, reflection, warped;

  // One frame: the picture centred at y, the chrome over it. paced holds
  // the frame until the perspective frame rate allows it.
  void frame(const Surface& picture, int y, bool withReflection, bool paced) {
    Display& display = app.display;
    Clock& clock = app.platform.clock();
    if (!beginDraw(display)) return;
    clearBackBuffer(display, 0);
    const int x = (areaWidth - picture.width) / 2;
    if (picture.hasPixels())
      blit(picture, display, x, y, 0, 0, 0, 0, inAlbumFlow && paced ? BlitKeyed : BlitCopy, AlphaOpaque);
    if (withReflection && makeReflection(reflection, picture, 0))
      blit(reflection, display, x, y + picture.height, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
    paintTopBar(app, 0);
    if (inAlbumFlow)
      paintAlbumFlowButtons(app);
    else
      paintNowPlayingPanel(app, 0);
    if (paced) {
      uint32_t since = clock.tickCount() - lastPresent;
      if (since < TurnFrameMs) clock.sleep(TurnFrameMs - since);
    }
    endDraw(display);
    lastPresent = clock.tickCount();
  }

  void flat(const Surface& picture, int width, int height, int y, bool withReflection) {
    if (!scaleSurface(scaled, picture, width, height, false)) resetSurface(scaled, false);
    frame(scaled, y, withReflection, false);
  }

  // The picture width wide and height tall, the short edge inset at both ends.
  void turn(const Surface& picture, int width, int height, int inset, int y, bool withReflection) {
    const int bottom = height - 1;
    bool drawn = false;
    if (width > 0 && height > 0) {
      int leftInset = direction == FlipRightStaysTall ? inset : 0;
      int rightInset = direction == FlipRightStaysTall ? 0 : inset;
      drawn =
          warpSurface(warped, picture, 0, leftInset, width, rightInset, 0, bottom - leftInset, width,
                      bottom - rightInset, inAlbumFlow ? FlowKeyFill : 0, withReflection, false) != 0;
    }
    if (!drawn) resetSurface(warped, false);
    frame(warped, y, false, true);
  }
};

}  // namespace

bool flipWorkingCopy(Surface& copy, const Surface& picture, int& y, int screenWidth, int screenHeight) {
  if (picture.height <= screenHeight) return copySurface(copy, picture, 0, 0, 0, 0, 0) != 0;
  const int start = y < 0 ? -y : 0;
  // For a 480-row screen, y = -100 and a 2000-row picture, start is 100 and rows is 540. Near the
  // picture's end fewer rows remain; past it none do and the copy fails.
  const int rows = std::min(screenHeight + screenHeight / 8, picture.height - start);
  y = 0;
  if (rows <= 0) {
    resetSurface(copy, false);
    return false;
  }
  return copySurface(copy, picture, screenWidth, rows, 0, start, 0) != 0;
}

void flipTransition(App& app, const Surface& front, const Surface& back, int frontY, int backY,
                    bool frontReflect, bool backReflect, int direction, bool inAlbumFlow) {
  MessageLoop& loop = app.loop();
  loop.killTimer(TimerFrame);
  const Geometry& g = app.geometry;
  // A landscape player turns its cover and track list left of its pane.
  const int paneX = app.nowPlaying.at.paneX;
  const int areaWidth = inAlbumFlow || paneX == 0 ? g.screenWidth : g.uiScale * paneX;
  Surface frontCopy, backCopy;
  if (!flipWorkingCopy(frontCopy, front, frontY, areaWidth, g.screenHeight))
    resetSurface(frontCopy, false);
  if (!flipWorkingCopy(backCopy, back, backY, areaWidth, g.screenHeight)) resetSurface(backCopy, false);
  Flip flip{app, direction, inAlbumFlow, areaWidth, app.platform.clock().tickCount(), {}, {}, {}};

  const int fw = frontCopy.width, fh = frontCopy.height;
  for (int k = 1; k <= FlatFrames; ++k)
    flip.flat(frontCopy, fw - k * fw / SizeStep, fh - k * fh / SizeStep, frontY + k * fh / MoveStep,
              frontReflect);

  const int t = fw - FlatFrames * fw / SizeStep, r = fh - FlatFrames * fh / SizeStep;
  const int turnedFrontY = frontY + FlatFrames * fh / MoveStep;
  for (int k = 1; k <= TurnFrames; ++k)
    flip.turn(frontCopy, t - k * (t / TurnSteps), r, k * (r / SizeStep), turnedFrontY, frontReflect);

  if (!inAlbumFlow) app.nowPlaying.trackListShown = !app.nowPlaying.trackListShown;

  const int bw = backCopy.width, bh = backCopy.height;
  const int bt = bw - FlatFrames * bw / SizeStep, br = bh - FlatFrames * bh / SizeStep;
  const int turnedBackY = backY + FlatFrames * bh / MoveStep;
  for (int k = 1; k <= TurnFrames; ++k)
    flip.turn(backCopy, k * (bt / TurnSteps), br, br / 4 - (k - 1) * (br / SizeStep), turnedBackY,
              backReflect);

  for (int k = 1; k <= FlatFrames; ++k)
    flip.flat(backCopy, bt + k * bw / SizeStep, br + k * bh / SizeStep, turnedBackY - k * bh / MoveStep,
              backReflect);

  forgetSearchBand(app);
  loop.setTimer(TimerFrame, FramePeriodMs);
  app.repaintNeeded = true;
}

}  // namespace kiv
