// SPDX-License-Identifier: GPL-3.0-or-later
// Where the player's message shows: across the screen in portrait, over the
// empty middle of the pane beside the cover in landscape, never over it.
#include <gtest/gtest.h>

#include "playback/player_message.h"
#include "screens/song_change.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

struct Panel {
  int width, height, scale;
  bool overCover;
};

class PlayerMessagePlace : public ::testing::TestWithParam<Panel> {};

TEST_P(PlayerMessagePlace, StaysInThePaneItWasWrappedTo) {
  const Panel& p = GetParam();
  ScreenApp h(panel(p.width, p.height, p.scale));
  makeTree(h.dir.path() + "/Music", {"A/01 One.mp3"});  // empty: it cannot play
  h.startOn(h.dir.path() + "/Music/A");
  h.wait(700);
  h.tap(100, 60);
  h.wait(700);
  ASSERT_NE(playerMessage(h.app->playback), "");
  const std::vector<uint16_t> with = h.platform.capture().frame();
  songPlays(*h.app);  // the cause gone, the same screen without it
  applyStaleScreens(*h.app);
  h.wait(700);
  const std::vector<uint16_t>& without = h.platform.capture().frame();
  ASSERT_EQ(with.size(), without.size());
  const int paneLeft = h.app->nowPlaying.at.paneX * p.scale;
  int inPane = 0, leftOfPane = 0;
  for (size_t i = 0; i < with.size(); ++i) {
    if (with[i] == without[i]) continue;
    (static_cast<int>(i % p.width) < paneLeft ? leftOfPane : inPane)++;
  }
  EXPECT_GT(inPane, 0);
  if (!p.overCover) {
    EXPECT_EQ(leftOfPane, 0);
  }
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerMessagePlace,
                         ::testing::Values(Panel{240, 320, 1, true}, Panel{800, 480, 2, false},
                                           Panel{1024, 600, 2, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace kiv::test
