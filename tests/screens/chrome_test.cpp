// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar, the fades and the slide, judged on the back buffer.
#include <gtest/gtest.h>

#include "app/timers.h"
#include "graphics/draw.h"
#include "screens/chrome.h"
#include "screens/screen_app.h"
#include "screens/slide_transition.h"

namespace kiv::test {
namespace {

// Starts the program in an album folder and lets the bars settle, then checks drawing through the
// back buffer, whose rows are 240 pixels wide. The bar tests write state fields directly, paint a
// frame before and after, and count the pixels that differ per column, so each result depends only
// on the field changed in between. The slide test instead runs a whole transition and checks its
// frame count, its time on the clock and the picture left behind.
struct ChromeApp : ScreenApp {
  ChromeApp() {
    makeTree(dir.path() + "/music", {"Album/01 One.mp3"});
    startOn(dir.path() + "/music/Album");
    wait(20 * FramePeriodMs);  // the bars have faded in
  }
  uint16_t pixel(int x, int y) { return app->display.backBuffer[size_t(y) * 240 + x]; }
  std::vector<uint16_t> frame() {
    paintCurrentView(*app);
    return app->display.backBuffer;
  }
};

// How many pixels of column x (rows 0..15) differ between two frames.
int changedInColumn(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int x) {
  int n = 0;
  for (int y = 0; y < 16; ++y) n += a[size_t(y) * 240 + x] != b[size_t(y) * 240 + x];
  return n;
}

TEST(TopBar, HiddenItFadesOutOverEightFramesAndIsThenNotDrawn) {
  ChromeApp h;
  ASSERT_EQ(h.app->lists.topBarAlpha, 32);
  h.app->lists.topBarVisible = 0;
  h.app->repaintNeeded = true;
  std::vector<int> alphas;
  for (int i = 0; i < 8; ++i) {
    h.wait(FramePeriodMs);
    alphas.push_back(h.app->lists.topBarAlpha);
  }
  EXPECT_EQ(alphas, (std::vector<int>{28, 24, 20, 16, 12, 8, 4, 0}));
  // Alpha drops by 4 a frame, from 32 to 0 in eight; one more frame passes before the pixel is
  // read.
  h.wait(FramePeriodMs);
  EXPECT_EQ(h.pixel(120, 4), 0xFFFF);
  h.quit();
}

TEST(TopBar, BatteryFillFollowsThePercentage) {
  ChromeApp h;
  StatusBarState& st = h.app->lists.status;
  st.batteryPercent = 255;  // unknown: no fill
  std::vector<uint16_t> none = h.frame();
  // A fifth of 14 columns is 2.8, so expecting 3 at 20 percent rules out truncation, which would
  // give 2.
  for (auto [percent, width] : {std::pair{100, 14}, std::pair{20, 3}}) {
    st.batteryPercent = percent;
    std::vector<uint16_t> filled = h.frame();
    int columns = 0;
    // A column counts once however many of its rows changed, so the sum is the fill's width, not
    // its area.
    for (int x = 200; x < 240; ++x) columns += changedInColumn(none, filled, x) > 0;
    EXPECT_EQ(columns, width) << percent;
  }
  h.quit();
}

TEST(TopBar, SignalBarsRiseToTheRightAndVanishWithoutService) {
  ChromeApp h;
  StatusBarState& st = h.app->lists.status;
  st.operatorIndent = 1;
  st.operatorLabel = Surface{};  // only the bars may differ
  st.signalBars = 3;
  std::vector<uint16_t> noService = h.frame();
  // signalBars stays 3 in both frames, so the indent alone makes the bars appear.
  st.operatorIndent = 21;
  std::vector<uint16_t> bars = h.frame();
  std::vector<int> heights;
  // Bars start every 4 pixels, so this samples x = 0, 4, 8, 12 and 16: three lit bars, then two of
  // one pixel.
  for (int i = 0; i < 5; ++i) heights.push_back(changedInColumn(noService, bars, 4 * i));
  EXPECT_EQ(heights, (std::vector<int>{3, 5, 7, 1, 1}));
  EXPECT_EQ(changedInColumn(noService, bars, 3), 0);  // the gap between bars
  h.quit();
}

Surface solid(uint16_t colour) {
  Surface s;
  sizeSurface(s, 240, 320);
  std::fill(s.pixels.begin(), s.pixels.end(), colour);
  return s;
}

TEST(Slide, TheArrivingPictureComesToRestExactlyAtTheLeftEdge) {
  struct Case {
    int direction;
    bool fast;
    int frames;
  } cases[] = {{SlideLeft, false, 8}, {SlideLeft, true, 4}, {SlideRight, false, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction * 10 + c.fast);
    ChromeApp h;
    Surface left = solid(rgb565(255, 0, 0)), right = solid(rgb565(0, 0, 255));
    uint16_t arriving = c.direction == SlideLeft ? right.pixels[0] : left.pixels[0];
    // Startup has already presented frames, so only the difference belongs to the slide.
    int before = h.platform.capture().presentCount();
    uint32_t start = h.platform.clock().tickCount();
    slideTransition(*h.app, left, right, 0, 0, 0, 0, c.direction, false, SlideStepDelayMs, c.fast,
                    BarStays, PlayerHidden);
    EXPECT_EQ(h.platform.capture().presentCount() - before, c.frames);
    EXPECT_EQ(h.platform.clock().tickCount() - start, uint32_t(c.frames * SlideStepDelayMs));
    for (int y = 100; y < 200; ++y)
      for (int x = 0; x < 240; ++x) ASSERT_EQ(h.pixel(x, y), arriving) << x << "," << y;
    auto timers = h.platform.loop().runningTimers();
    // Exactly one frame timer must be running after the slide, neither stopped nor started twice.
    EXPECT_EQ(std::count(timers.begin(), timers.end(), TimerFrame), 1);
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
