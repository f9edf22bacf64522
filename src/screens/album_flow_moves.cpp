// SPDX-License-Identifier: GPL-3.0-or-later
// The flow's motion: one album forward or back in five frames, the cover
// straightened when the motion ends, flings per frame tick, drag steps and
// the swipes in and out.
#include <cmath>
#include <initializer_list>

#include "context/app.h"
#include "screens/scroll_list.h"
#include "context/pointer_state.h"
#include "context/timer_ids.h"
#include "graphics/draw.h"
#include "screens/album_flow.h"
#include "screens/album_flow_parts.h"

namespace kiv {

namespace {

// Every this many pixels of horizontal drag step one album.
constexpr double DragStepDistance = 15.0;
constexpr int DragStepDriftLimit = 50;  // vertical drift that ends the stepping
constexpr double SwipeDistance = 100.0;
constexpr double FlingSpeedScale = 20.0;
constexpr double FlingDecay = 0.5;

// The order is the painting order: a later offset covers an earlier one where they overlap, so the
// callers put the incoming album last. Offsets with no album are skipped. When drawing cannot
// begin the frame is dropped, but the positions already changed stay.
void drawMoveFrame(App& app, std::initializer_list<int> order) {
  if (!beginDraw(app.display)) return;
  clearBackBuffer(app.display, 0);
  const int centre = app.flowScreen.centreAlbum;
  for (int offset : order) {
    int index = offset == 0 ? centre : flow::neighbour(app, offset);
    if (index == 0) continue;
    const AlbumEntry& e = flow::entry(app, index);
    if (e.display.hasPixels()) blit(e.display, app.display, e.x, e.y, 0, 0, 0, 0, BlitKeyed, 32);
  }
  flow::drawOverlays(app);
  flow::drawAlbumNames(app);
  flow::presentPaced(app);
}

// A quick move shows only its middle frames.
bool frameShown(bool quick, int i) { return !quick || i == 2 || i == 3; }

void shiftAll(App& app, std::initializer_list<int> offsets, int dx) {
  for (int offset : offsets)
    if (int index = flow::neighbour(app, offset)) flow::entry(app, index).x += dx;
}

// Turns the centre cover from skew step 3 down to 0 in four frames. The frame timer is stopped
// meanwhile and restarted afterwards.
void straightenCurrent(App& app, FlowSide side) {
  AlbumFlowScreen& f = app.flowScreen;
  app.loop().killTimer(TimerFrame);
  AlbumEntry& c = flow::entry(app, f.centreAlbum);
  for (int i = 1; i <= 4; ++i) {
    flow::buildDisplaySurface(app, f.centreAlbum, 4 - i, side);
    c.x = (flow::viewWidth(app) - c.display.width) / 2;
    if (side == FlowSide::Left)
      c.y = std::max(flow::viewHeight(app) - flow::barHeight(app) - c.display.height, f.coverTopLimit);
    // A frame that cannot be drawn is passed over, but the loop goes on so the cover still ends up
    // straight.
    if (!beginDraw(app.display)) continue;
    clearBackBuffer(app.display, 0);
    flow::drawNeighbours(app);
    if (c.display.hasPixels()) blit(c.display, app.display, c.x, c.y, 0, 0, 0, 0, BlitKeyed, 32);
    flow::drawOverlays(app);
    flow::drawAlbumNames(app);
    flow::presentPaced(app);
  }
  flow::restartFlowTimer(app);
  flow::makeFaceOn(app, f.centreAlbum);
}

// What a move leaves behind: the new centre, its names, the timer.
void endMove(App& app, int step) {
  // flowIndex counts from 0 and centreAlbum from 1. Both move by the same step, or the end-of-list
  // checks, which read flowIndex, would disagree with the album shown.
  AlbumFlowScreen& f = app.flowScreen;
  f.flowIndex += step;
  flow::setCurrentAlbum(app, f.centreAlbum + step);
  flow::renderAlbumNames(app);
  flow::restartFlowTimer(app);
  app.repaintNeeded = true;
}

}  // namespace

void moveToNextAlbum(App& app, bool quick) {
  AlbumFlowScreen& f = app.flowScreen;
  // Refused at the last album and until warmUpCount reaches 2. Refusing during a fling settles it,
  // which clears flowMotion and dragX and so ends the fling at the end of the list.
  if (f.flowIndex >= f.albumCount - 1 || f.warmUpCount < 2) {
    if (f.flowMotion != 0) settleFlow(app);
    return;
  }
  app.loop().killTimer(TimerFrame);
  f.infoPanelOpen = false;
  const int W = flow::viewWidth(app), fsw = f.sizes.sideWidth;
  const int centre = f.centreAlbum, next = flow::neighbour(app, 1);
  if (int far = flow::neighbour(app, 3)) {
    flow::buildDisplaySurface(app, far, 4, FlowSide::Right);
    flow::entry(app, far).x += fsw;
  }
  AlbumEntry& c = flow::entry(app, centre);
  AlbumEntry& n = flow::entry(app, next);
  flow::buildDisplaySurface(app, centre, 0, FlowSide::Right);
  c.x = (W - c.display.width) / 2;
  // A fifth of the way to the cover's place on the left. With W 600, sideWidth 80 and a cover 200
  // wide, c.x is 200 and the target -20, so the step is 44 and the frames stand at 156, 112, 68
  // and 24.
  const int stepC = (c.x - (fsw - c.display.width * 6 / 10) / 2) / 5;
  const int stepN = (n.x - (W - n.display.width) / 2) / 5;
  const int c0 = c.x, n0 = n.x;
  for (int i = 0; i <= 4; ++i) {
    if (i == 0) {
      flow::finishWorkerLoads(app);
    } else {
      // The centre turns away through steps 1 to 4 while the next album straightens from 3 to 0. A
      // quick move leaves the next one skewed; settleFlow straightens it when the motion ends.
      flow::buildDisplaySurface(app, centre, i, FlowSide::Left);
      if (!quick) flow::buildDisplaySurface(app, next, 4 - i, FlowSide::Right);
    }
    if (i <= 3) {
      c.x = c0 - (i + 1) * stepC;
      n.x = n0 - (i + 1) * stepN;
      // The other covers move an eighth of a side width in four passes, half of it in all: 40
      // pixels for 80. The fifth pass changes only the skew.
      shiftAll(app, {-1, -2, 2, 3}, -(fsw >> 3));
    }
    if (frameShown(quick, i)) drawMoveFrame(app, {-2, 3, 2, -1, 0, 1});
  }
  if (!quick) flow::makeFaceOn(app, next);
  endMove(app, 1);
}

void moveToPreviousAlbum(App& app, bool quick) {
  AlbumFlowScreen& f = app.flowScreen;
  if (f.flowIndex <= 0 || f.warmUpCount < 2) {
    if (f.flowMotion != 0) settleFlow(app);
    return;
  }
  app.loop().killTimer(TimerFrame);
  f.infoPanelOpen = false;
  const int W = flow::viewWidth(app), fsw = f.sizes.sideWidth;
  const int centre = f.centreAlbum, previous = flow::neighbour(app, -1);
  if (int far = flow::neighbour(app, -3)) {
    flow::buildDisplaySurface(app, far, 4, FlowSide::Left);
    flow::entry(app, far).x -= fsw;
  }
  AlbumEntry& c = flow::entry(app, centre);
  AlbumEntry& p = flow::entry(app, previous);
  flow::buildDisplaySurface(app, centre, 0, FlowSide::Right);
  c.x = (W - c.display.width) / 2;
  // The same reckoning towards the right: with W 600, sideWidth 80 and a cover 200 wide the target
  // is 500, so c.x goes from 200 in steps of 60 to 260, 320, 380 and 440.
  const int stepC = ((fsw - c.display.width * 6 / 10) / 2 + W - fsw - c.x) / 5;
  const int stepP = quick ? ((W - p.display.width) / 2 - p.x) / 5 : (c.x - (fsw - c.x / 2) / 2) / 5;
  const int c0 = c.x, p0 = p.x;
  for (int i = 0; i <= 4; ++i) {
    if (i == 0) {
      flow::finishWorkerLoads(app);
    } else {
      flow::buildDisplaySurface(app, centre, i, FlowSide::Right);
      if (!quick) flow::buildDisplaySurface(app, previous, 4 - i, FlowSide::Left);
    }
    if (i <= 3) {
      c.x = c0 + (i + 1) * stepC;
      p.x = p0 + (i + 1) * stepP;
      shiftAll(app, {1, -2, 2, -3}, fsw >> 3);
    }
    if (frameShown(quick, i)) drawMoveFrame(app, {-3, -2, 2, 1, 0, -1});
  }
  if (!quick) flow::makeFaceOn(app, previous);
  endMove(app, -1);
}

void settleFlow(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  // 1 stands for a step back, whose cover came in from the left, 2 for a step forward, from the
  // right. A fling's direction goes before a drag's.
  uint8_t way = f.flowMotion != 0 ? f.flowMotion : f.dragStep;
  if (way == 1) straightenCurrent(app, FlowSide::Left);
  if (way == 2) straightenCurrent(app, FlowSide::Right);
  // Clearing the distance keeps the next frame tick from starting a fling with it.
  app.pointer.dragX = 0;
  f.flowMotion = 0;
  f.dragStep = 0;
  flow::renderAlbumNames(app);
  app.repaintNeeded = true;
}

void flowGlideStep(App& app) {
  AlbumFlowScreen& f = app.flowScreen;
  PointerState& p = app.pointer;
  if (f.infoPanelOpen) {
    if (!p.pressed && glideListStep(p, p.infoPanelList)) app.repaintNeeded = true;
    return;
  }
  app.debug("AF CAF=%d D=%f P=%d M=%d", f.flowIndex, p.dragX, p.pressed, f.flowMotion);
  if (p.pressed) {
    // A finger still moving keeps the distance it dragged towards its next step.
    const bool rests = app.platform.clock().tickCount() - p.lastMoveTick > FlowRestLimitMs;
    if (f.dragStep != 0 && rests) settleFlow(app);
    return;
  }
  // Cut to a whole number, so a slow drag gives 0 and no fling: a distance of 60 with dragTimeX
  // 1300 comes to 0, with 1000 to 1.
  int speed = p.dragTimeX == 0 ? 0 : static_cast<int>(p.dragX * FlingSpeedScale / p.dragTimeX);
  uint8_t motion = 0;
  if (speed != 0 && p.dragX > DragStepDistance)
    motion = 2;
  else if (speed != 0 && p.dragX < -DragStepDistance)
    motion = 1;
  else
    p.dragX = 0;
  // Set before the move, which reads it to end the fling at either end of the list. When it is 0,
  // settleFlow goes by the dragStep the finger left.
  f.flowMotion = motion;
  // Halving ends the fling: from 100 with dragTimeX 200, albums pass at 100, 50 and 25, then 12.5
  // is below the step distance and the cover settles.
  p.dragX *= FlingDecay;
  if (motion == 1)
    moveToPreviousAlbum(app, true);
  else if (motion == 2)
    moveToNextAlbum(app, true);
  else
    settleFlow(app);
}

void dragAlbumFlow(App& app, int x) {
  AlbumFlowScreen& f = app.flowScreen;
  PointerState& p = app.pointer;
  if (f.infoPanelOpen) return;
  // Level drags step; the frame tick settles once the finger rests.
  if (static_cast<int>(std::fabs(p.dragY)) < DragStepDriftLimit) {
    if (p.dragX < -DragStepDistance) {
      moveToPreviousAlbum(app, true);
      f.dragStep = 1;
      // The rest is carried over: -22 steps one album and leaves -7. One call moves by at most one
      // album.
      p.dragX += DragStepDistance;
    } else if (p.dragX > DragStepDistance) {
      moveToNextAlbum(app, true);
      f.dragStep = 2;
      p.dragX -= DragStepDistance;
    }
    return;
  }
  // A drag that was stepping is settled first; leaving is looked at in a later call, once dragStep
  // is 0.
  if (f.dragStep != 0) {
    settleFlow(app);
    return;
  }
  // The thirds lie across the long side, the landscape view's width.
  const Geometry& g = app.geometry;
  const Rotation rotation = g.drawRotation;
  bool up = p.dragY<-SwipeDistance, down = p.dragY> SwipeDistance;
  if ((x < g.touchTopThird &&
       ((rotation == Rotation::Right && up) || (rotation != Rotation::Right && down))) ||
      (x > g.touchBottomThird &&
       ((rotation == Rotation::Left && up) || (rotation != Rotation::Left && down))))
    leaveAlbumFlow(app);
}

void swipeIntoAlbumFlow(App& app, int x) {
  const Geometry& g = app.geometry;
  const PointerState& p = app.pointer;
  bool up = p.dragY<-SwipeDistance, down = p.dragY> SwipeDistance;
  if (!up && !down) return;
  // Only a sensor turns a device back upright: without one (a desktop
  // window, a panel fixed in place) the flow opens upright in the window,
  // as the double tap opens it.
  auto turned = [&](Rotation r) { return app.lifecycle.gsensorPresent ? r : Rotation::Upright; };
  if (x < g.touchLeftThird)
    enterAlbumFlow(app, turned(up ? Rotation::Left : Rotation::Right));
  else if (x > g.touchRightThird)
    enterAlbumFlow(app, turned(up ? Rotation::Right : Rotation::Left));
}

}  // namespace kiv
