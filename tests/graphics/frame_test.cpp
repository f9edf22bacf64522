// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "graphics/draw.h"
#include "graphics/draw_test_support.h"

namespace kiv {
namespace {

using test::displayOf;
using test::physical;
using test::RecordingOutput;

// Exercises the drawing cycle on small in-memory displays: clearing, filling with a brush, fading
// and presenting. Where frames matter, a RecordingOutput is attached to the Display and copies
// each presented picture, so a test can count frames and read their pixels after the back buffer
// has changed. Suspension is checked through the return value 0 together with lastError, which has
// to be cleared by hand before the same code can prove a second refusal.
TEST(Frame, EndDrawPresentsUnlessSuspended) {
  RecordingOutput out;
  Display d = displayOf(4, 2);
  d.output = &out;
  EXPECT_EQ(beginDraw(d), 1);
  EXPECT_EQ(clearBackBuffer(d, 255), 1);
  EXPECT_EQ(endDraw(d), 1);
  ASSERT_EQ(out.frames.size(), 1u);
  EXPECT_EQ(out.frames[0], std::vector<uint16_t>(8, 0xFFFF));
  d.suspended = true;
  EXPECT_EQ(beginDraw(d), 0);
  EXPECT_EQ(d.lastError, ErrorSuspended);
  // Without this reset the code left by beginDraw would satisfy the check on endDraw.
  d.lastError = 0;
  EXPECT_EQ(endDraw(d), 0);
  EXPECT_EQ(d.lastError, ErrorSuspended);
  EXPECT_EQ(out.frames.size(), 1u);
}

// A closed display has no back buffer; drawing on it must do nothing
// rather than hand a null buffer to the memory routines.
TEST(Frame, DrawingWithoutBackBufferDoesNothing) {
  Display d;
  EXPECT_EQ(clearBackBuffer(d, 255), 1);
  EXPECT_EQ(fadeOut(d, 3), 1);
  fadeIn(d, 3);
  EXPECT_TRUE(d.backBuffer.empty());
}

TEST(Frame, FillRectOrdersCornersAndClamps) {
  const Brush white = makeBrush(0xFFFF);
  Display a = displayOf(16, 24), b = displayOf(16, 24), c = displayOf(16, 24);
  for (Display* d : {&a, &b, &c}) EXPECT_EQ(selectBrush(*d, &white), nullptr);
  // The same rectangle with its corners swapped. Columns 0 to 9 and rows 0 to 19 are filled, so
  // (9, 19) is the last white pixel.
  fillRect(a, 10, 20, 0, 0, 32);
  fillRect(b, 0, 0, 10, 20, 32);
  EXPECT_EQ(a.backBuffer, b.backBuffer);
  EXPECT_EQ(physical(a, 9, 19), 0xFFFF);
  EXPECT_EQ(physical(a, 10, 19), 0);  // half-open
  EXPECT_EQ(physical(a, 9, 20), 0);
  EXPECT_EQ(fillRect(c, -5, -5, 1000, 1000, 32), 1);
  for (uint16_t p : c.backBuffer) EXPECT_EQ(p, 0xFFFF);
  fillRect(c, 0, 0, 1, 1, 16);
  EXPECT_EQ(physical(c, 0, 0), 0xFFFF);  // white over white stays white
  const Brush black = makeBrush(0);
  selectBrush(c, &black);
  fillRect(c, 0, 0, 1, 1, 16);
  EXPECT_EQ(physical(c, 0, 0), blend565(0, 0xFFFF, 16));
}

TEST(Frame, SelectBrushChecksTheObject) {
  Display d;
  const Brush one = makeBrush(1), two = makeBrush(2);
  Brush wrong = makeBrush(3);
  wrong.kind = 7;
  EXPECT_EQ(selectBrush(d, &one), nullptr);
  EXPECT_EQ(selectBrush(d, &two), &one);
  // A brush of the wrong kind also returns null, as a first selection does, so the next check is
  // needed to show that the old brush stayed selected.
  EXPECT_EQ(selectBrush(d, &wrong), nullptr);
  EXPECT_EQ(d.selectedBrush, &two);
  EXPECT_EQ(selectBrush(d, nullptr), nullptr);
  EXPECT_EQ(d.lastError, ErrorNullBrush);
  EXPECT_EQ(d.selectedBrush, &two);
}

// Fade-out stages start at 31 and fall by the step: step 3 gives 31, 28 and so on to 10, which is
// 8 frames. Fade-in climbs from 8 to 32, so step 4 gives 7 frames. Step 0 behaves as step 1.
TEST(Frame, FadesPresentAFrameForEachStage) {
  struct Case {
    bool in;
    int step;
    size_t frames;
  } cases[] = {{false, 3, 8}, {false, 0, 22}, {false, 1, 22}, {true, 1, 25}, {true, 4, 7}};
  for (const Case& c : cases) {
    RecordingOutput out;
    Display d = displayOf(4, 4);
    d.output = &out;
    clearBackBuffer(d, 255);
    if (c.in) {
      fadeIn(d, c.step);
    } else {
      EXPECT_EQ(fadeOut(d, c.step), 1);
    }
    EXPECT_EQ(out.frames.size(), c.frames) << (c.in ? "in " : "out ") << c.step;
  }
  // The fade-in goes from 8/32 of the picture up to the picture itself; the
  // fade-out compounds its stages.
  RecordingOutput out;
  Display d = displayOf(2, 1);
  d.output = &out;
  d.backBuffer = {0xFFFF, 0x1234};
  fadeIn(d, 1);
  EXPECT_EQ(out.frames.front()[0], darken565(0xFFFF, 8));
  EXPECT_EQ(out.frames.back(), (std::vector<uint16_t>{0xFFFF, 0x1234}));
  // The fade-in has left the full picture in the back buffer, so the fade-out below starts from
  // 0xFFFF again.
  out.frames.clear();
  fadeOut(d, 3);
  EXPECT_EQ(out.frames[1][0], darken565(darken565(0xFFFF, 31), 28));
}

TEST(Frame, FadeOutWhileSuspendedReportsTheRefusal) {
  RecordingOutput out;
  Display d = displayOf(2, 2);
  d.output = &out;
  d.suspended = true;
  EXPECT_EQ(fadeOut(d, 3), 0);
  EXPECT_EQ(d.lastError, ErrorSuspended);
  EXPECT_TRUE(out.frames.empty());
}

TEST(Frame, BackBufferAllocationSetsCornersAndView) {
  Display d;
  d.rotation = Rotation::Left;
  ASSERT_TRUE(allocateBackBuffer(d, 240, 320));
  EXPECT_EQ(d.pixelStep, 2);
  EXPECT_EQ(d.rowStep, 480);
  EXPECT_EQ(d.topRightCorner, d.backBuffer.data() + 239);
  EXPECT_EQ(d.bottomLeftCorner, d.backBuffer.data() + 240 * 319);
  // Turned left, the view starts at the bottom-left pixel: one step in x goes up a physical row
  // (-480 bytes), one step in y goes right a pixel (2 bytes).
  EXPECT_EQ(d.viewOrigin, d.bottomLeftCorner);
  EXPECT_EQ(d.viewXStep, -480);
  EXPECT_EQ(d.viewYStep, 2);
  setRotation(d, Rotation::Upright);
  EXPECT_EQ(d.viewOrigin, d.backBuffer.data());
  Display e;
  EXPECT_FALSE(allocateBackBuffer(e, 0, 10));
  EXPECT_EQ(e.lastError, ErrorNoBackBufferMemory);
}

}  // namespace
}  // namespace kiv
