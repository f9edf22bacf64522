// SPDX-License-Identifier: GPL-3.0-or-later
// Panels dense enough for scales 3 and 4: the scale comes from the density
// the platform is given, the skin made for it is drawn, and every screen
// draws at it.
#include <gtest/gtest.h>

#include "screens/flow_app.h"

namespace kiv::test {
namespace {

struct Dense {
  int width, height, dpi;
  int scale, unitsHigh;
  const char* units;
  const char* skin;
};

void PrintTo(const Dense& c, std::ostream* out) {
  *out << c.width << "x" << c.height << " at " << c.dpi << " dpi";
}

class DensePanel : public ::testing::TestWithParam<Dense> {};

TEST_P(DensePanel, TheListsAndThePlayerDrawAtTheScaleTheDensityChose) {
  const Dense& c = GetParam();
  PlatformOptions o = panel(c.width, c.height, 0);
  o.dpi = c.dpi;
  ScreenApp h(o);
  makeTree(h.dir / "Music", {"A/01 One.mp3", "A/02 Two.mp3", "B/01 Three.mp3"});
  h.startOn(h.dir / "Music");
  h.wait(700);
  const std::string state = h.state();
  EXPECT_NE(state.find("\"uiScale\":" + std::to_string(c.scale) + ","), std::string::npos) << state;
  EXPECT_NE(state.find(std::string("\"units\":\"") + c.units + "\""), std::string::npos) << state;
  EXPECT_EQ(std::filesystem::path(h.app->skin.folder).filename(), c.skin);
  EXPECT_EQ(h.app->skin.stripScale, c.scale);  // its strips hold the scale's pixels
  // The bottom bar's buttons keep their units: the same taps as at scale 1.
  EXPECT_EQ(h.app->skin.buttonFrameWidth, 68);
  EXPECT_EQ(h.app->skin.buttonHeight, 30);

  const FrameCapture& capture = h.platform.capture();
  ASSERT_TRUE(capture.hasFrame());
  EXPECT_EQ(capture.frameWidth(), c.width);
  h.tap(20, c.unitsHigh - 30);  // Back, to the folders
  h.wait(700);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
  h.tap(100, folderRowY(0));  // into A
  h.wait(700);
  h.tap(100, 60);   // its first song
  h.tap(120, 150);  // the info strip with the seek bar
  h.wait(700);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  h.tap(225, 20);  // the track list
  h.wait(700);
  EXPECT_TRUE(h.app->nowPlaying.trackListShown);
  h.quit();
}

TEST_P(DensePanel, TheAlbumFlowAndItsInfoPanelDrawAtTheScale) {
  const Dense& c = GetParam();
  PlatformOptions o = panel(c.width, c.height, 0);
  o.dpi = c.dpi;
  FlowApp h(5, 2, o);
  ASSERT_EQ(h.app->geometry.uiScale, c.scale);
  h.enter();
  h.syncWorker();
  h.wait(70);
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::AlbumFlowView);
  EXPECT_EQ(h.flow().shelf->loadedCount(), 5);
  const Geometry& g = h.app->geometry;
  h.flowTap(g.screenWidth / g.uiScale / 2, g.screenHeight / g.uiScale / 2);  // the centre cover
  h.wait(300);
  EXPECT_TRUE(h.flow().infoPanelOpen);
  EXPECT_TRUE(h.platform.capture().hasFrame());
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(Scales, DensePanel,
                         ::testing::Values(Dense{720, 1440, 283, 3, 480, "240x480", "gfx-3x"},
                                           Dense{960, 1280, 450, 4, 320, "240x320", "gfx-4x"}),
                         [](const auto& info) { return "scale" + std::to_string(info.param.scale); });

}  // namespace
}  // namespace kiv::test
