// SPDX-License-Identifier: GPL-3.0-or-later
// The lists under the finger: following it, gliding after a fling, elastic
// ends and spring-back, on the real program with its frame timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/scroll_list.h"
#include "app/timers.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// Drives a real song list with timed drags and reads its offset after each frame tick, so speed,
// overshoot and resting place are checked as numbers. SongListApp builds an album of these files
// and opens it; the tests then drag, wait and compare with the list's own limits. Offsets are zero
// at the top and negative further down. Numbering from 1000 keeps the names equally long, so name
// order is number order.
std::vector<std::string> songFiles(int count) {
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) files.push_back("Album/" + std::to_string(1000 + i) + " Song.mp3");
  return files;
}

// A song list of `count` rows on a panel of the given touch height.
struct SongListApp : ScreenApp {
  SongListApp(int count, int height) : ScreenApp(panel(240, height, 1)) {
    makeTree(dir.path() + "/music", songFiles(count));
    startOn(dir.path() + "/music/Album");
    wait(100);
  }
  // Offsets after each of the next n frame ticks.
  std::vector<int> offsetsOverTicks(int n) {
    std::vector<int> offsets;
    for (int i = 0; i < n; ++i) {
      wait(FramePeriodMs);
      offsets.push_back(songs().offset);
    }
    return offsets;
  }
};

// The finger covers 300 pixels in 200 ms. The speed keeps its fraction and only the step is cut:
// 225, 202.5, 182.25 and so on. Cutting the speed itself would make the third step 181.
TEST(ListGlide, AFlingGlidesAtTheDragsSpeedAndLosesATenthPerTick) {
  SongListApp h(300, 640);
  h.drag(120, 500, 120, 200, 200);
  EXPECT_EQ(h.songs().offset, -300);
  std::vector<int> offsets = h.offsetsOverTicks(6);
  std::vector<int> steps;
  int previous = -300;
  for (int o : offsets) steps.push_back(previous - o), previous = o;
  EXPECT_EQ(steps, (std::vector<int>{225, 202, 182, 164, 147, 132}));
  h.wait(60 * FramePeriodMs);
  EXPECT_EQ(-300 - h.songs().offset, 2215);
  EXPECT_EQ(h.app->pointer.dragY, 0);
  // The ring followed the long jump: it starts at the first row in view.
  EXPECT_EQ(h.app->lists.ring.firstRow, -h.songs().offset / ListGeometry::RowHeight);
  h.quit();
}

// The finger moves as far as in the fling above, but the 200 ms of rest before the release must
// take the speed away.
TEST(ListGlide, AFingerThatRestedBeforeLiftingLeavesNoGlide) {
  SongListApp h(300, 640);
  h.press(120, 500);
  for (int i = 1; i <= 10; ++i) {
    h.wait(20);
    h.move(120, 500 - 30 * i);
  }
  h.wait(200);
  h.release(120, 200);
  h.wait(10 * FramePeriodMs);
  EXPECT_EQ(h.songs().offset, -300);
  EXPECT_EQ(h.app->pointer.dragY, 0);
  h.quit();
}

TEST(ListGlide, AGlidePastTheEndRunsAQuarterScreenOnAndStopsExactlyAtTheEnd) {
  SongListApp h(40, 320);
  ScrollList& list = h.songs();
  const int quarter = 320 / 4;
  ASSERT_EQ(list.minOffset, list.lowest - quarter);
  // Starts 300 short of the end, so the drag of 150 leaves 150 and the end is crossed by the
  // glide, not by the finger.
  list.offset = list.lowest + 300;
  h.drag(120, 250, 120, 100, 50, 5);
  ASSERT_EQ(list.offset, list.lowest + 150);
  ASSERT_FALSE(list.overscrolled);
  // The overshoot lasts only some ticks, so the lowest offset is gathered on the way; the final
  // offset alone would not show it.
  int deepest = list.offset;
  for (int o : h.offsetsOverTicks(30)) deepest = std::min(deepest, o);
  EXPECT_EQ(deepest, list.lowest - quarter);
  EXPECT_EQ(list.offset, list.lowest);
  EXPECT_FALSE(list.overscrolled);
  EXPECT_EQ(h.app->pointer.dragY, 0);
  h.quit();
}

// The finger pulls 160 pixels, but the offset stops at 320 / 4 = 80.
TEST(ListGlide, PulledPastTheTopItStopsAtAQuarterAndSpringsBack) {
  SongListApp h(40, 320);
  h.drag(120, 100, 120, 260, 400, 20);
  EXPECT_EQ(h.songs().offset, 80);
  h.wait(20 * FramePeriodMs);
  EXPECT_EQ(h.songs().offset, 0);
  EXPECT_FALSE(h.songs().overscrolled);
  h.quit();
}

TEST(ListGlide, FortyPixelsPastTheTopSpringBackFromTheScreenHeight) {
  SongListApp h(40, 320);
  h.drag(120, 100, 120, 140, 400, 4);
  ASSERT_EQ(h.songs().offset, 40);
  EXPECT_EQ(h.app->pointer.dragY, 40);
  // The height less the pull, 320 - 40 = 280, stands as the time of the spring-back.
  EXPECT_EQ(h.app->pointer.dragTimeY, 280);
  std::vector<int> offsets = h.offsetsOverTicks(4);
  EXPECT_EQ(offsets[0], 40 - 21);
  EXPECT_EQ(offsets.back(), 0);
  EXPECT_EQ(h.app->pointer.dragY, 0);
  h.quit();
}

TEST(ListGlide, AListThatFitsDoesNotMove) {
  SongListApp h(3, 320);
  EXPECT_EQ(h.songs().lowest, 0);
  h.drag(120, 250, 120, 100, 100);
  h.wait(10 * FramePeriodMs);
  h.drag(120, 100, 120, 250, 100);
  h.wait(10 * FramePeriodMs);
  EXPECT_EQ(h.songs().offset, 0);
  h.quit();
}

// Steps the glide directly, without a program. The offset starts one pixel past the end at -100,
// with hardly any speed left; the loop ends only when a step reports that nothing moves any more.
TEST(ListGlide, AGlideThatDiesOutPastAnEndStillEndsAtTheEnd) {
  PointerState p;
  ScrollList list{-3, -100, -180, 80, true};
  list.offset = -101;
  p.dragY = -1.2;
  p.dragTimeY = 200;
  while (glideListStep(p, list)) {
  }
  EXPECT_EQ(list.offset, -100);
  EXPECT_FALSE(list.overscrolled);
}

// The drift is sideways, so the list itself has no reason to scroll. Each case gets a fresh
// program because a successful tap leaves the list for the player.
TEST(PressedRow, NinePixelsOfDriftKeepTheRowTenLetItGo) {
  struct Drift {
    int pixels;
    bool tapped;
  };
  for (Drift d : {Drift{9, true}, Drift{10, false}}) {
    SCOPED_TRACE(d.pixels);
    SongListApp h(3, 320);
    h.press(100, 120);
    EXPECT_TRUE(h.app->lists.songMark.active);
    h.wait(40);
    h.move(100 + d.pixels, 120);
    EXPECT_EQ(h.app->lists.songMark.active, d.tapped);
    h.release(100 + d.pixels, 120);
    EXPECT_EQ(h.app->lists.viewMode == ViewMode::PlayerView, d.tapped);
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
