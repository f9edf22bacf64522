// SPDX-License-Identifier: GPL-3.0-or-later
// No two controls a finger can press at once share a point, and none leaves
// the screen: in every layout, at every scale.
#include <gtest/gtest.h>

#include <sstream>

#include "context/app.h"
#include "screens/screen_app.h"
#include "screens/touch_targets.h"

namespace kiv::test {
namespace {

constexpr int Scales[] = {1, 2, 3, 4};

// Screens in touch units: the portrait one the layouts were drawn for, the
// tall phones of today, and landscape ones from the smallest Pi panel at
// scale 2 to a car display.
struct Units {
  int width, height;
  bool landscape;
};
constexpr Units Layouts[] = {{240, 320, false}, {240, 480, false}, {270, 540, false},
                             {240, 160, true},  {240, 250, true},  {240, 300, true},
                             {480, 320, true},  {400, 240, true},  {512, 300, true}};

std::string describe(const TouchTarget& t) {
  std::ostringstream out;
  out << t.name << " (" << t.rect.x1 << "," << t.rect.y1 << ")-(" << t.rect.x2 << "," << t.rect.y2
      << ")";
  return out.str();
}

bool overlap(const TouchRect& a, const TouchRect& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

void expectApart(const std::vector<TouchTarget>& targets, int width, int height) {
  for (size_t i = 0; i < targets.size(); ++i) {
    const TouchTarget& a = targets[i];
    EXPECT_TRUE(a.rect.x1 < a.rect.x2 && a.rect.y1 < a.rect.y2) << describe(a) << " is empty";
    EXPECT_TRUE(a.rect.x1 >= 0 && a.rect.y1 >= 0 && a.rect.x2 <= width && a.rect.y2 <= height)
        << describe(a) << " leaves the screen";
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const TouchTarget& b = targets[j];
      if ((a.shownIn & b.shownIn) == 0) continue;
      EXPECT_FALSE(overlap(a.rect, b.rect)) << describe(a) << " overlaps " << describe(b);
    }
  }
}

TEST(TouchTargets, NoTwoOverlapAndNoneLeavesTheScreenInEveryLayoutAtEveryScale) {
  for (const Units& u : Layouts)
    for (int scale : Scales) {
      SCOPED_TRACE(std::to_string(u.width) + "x" + std::to_string(u.height) + " units at scale " +
                   std::to_string(scale));
      ScreenApp h(panel(u.width * scale, u.height * scale, scale));
      makeTree(h.dir.path() + "/Music", {"A/01 One.mp3", "A/02 Two.mp3"});
      h.startOn(h.dir.path() + "/Music/A");
      h.wait(700);
      h.tap(100, 60);  // the first song: the player's texts are laid out
      h.wait(700);
      const App& a = *h.app;
      ASSERT_EQ(a.geometry.touchWidth, u.width);
      ASSERT_EQ(a.geometry.touchHeight, u.height);
      EXPECT_EQ(a.lists.pos.landscape, u.landscape);
      EXPECT_NE(h.state().find(u.landscape ? "\"layout\":\"landscape\"" : "\"layout\":\"portrait\""),
                std::string::npos);
      expectApart(listTouchTargets(a), u.width, u.height);
      expectApart(playerTouchTargets(a), u.width, u.height);
      expectApart(albumFlowTouchTargets(a), u.width, u.height);
      h.quit();
    }
}

// A landscape list shows at least six rows once the screen is 240 units high.
TEST(TouchTargets, LandscapeListsShowSixRows) {
  for (const Units& u : Layouts) {
    if (!u.landscape || u.height < 240) continue;
    ScreenApp h(panel(u.width, u.height, 1));
    h.startOn(h.dir.path());
    const LayoutPositions& p = h.app->lists.pos;
    EXPECT_GE((p.rowsBottom - ListGeometry::SongRowsTop) / ListGeometry::RowHeight, 6) << u.width;
    h.quit();
  }
}

// A window resized between portrait and landscape lays its controls out
// apart again, in the player too.
TEST(TouchTargets, NoTwoOverlapAfterTheWindowIsResized) {
  constexpr int S = 2;
  ScreenApp h(panel(240 * S, 320 * S, S));
  makeTree(h.dir.path() + "/Music", {"A/01 One.mp3", "A/02 Two.mp3"});
  h.startOn(h.dir.path() + "/Music/A");
  h.wait(700);
  h.tap(100, 60);
  h.wait(700);
  for (const Units& u : {Units{512, 300, true}, Units{240, 480, false}, Units{400, 240, true}}) {
    SCOPED_TRACE(std::to_string(u.width) + "x" + std::to_string(u.height) + " units");
    h.platform.recordedWindow().setPanelSize(u.width * S, u.height * S);
    h.send(ResizeEvent{u.width * S, u.height * S});
    h.wait(100);
    const App& a = *h.app;
    ASSERT_EQ(a.geometry.touchWidth, u.width);
    ASSERT_EQ(a.geometry.touchHeight, u.height);
    EXPECT_EQ(a.lists.pos.landscape, u.landscape);
    expectApart(listTouchTargets(a), u.width, u.height);
    expectApart(playerTouchTargets(a), u.width, u.height);
  }
  h.quit();
}

}  // namespace
}  // namespace kiv::test
