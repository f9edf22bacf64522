// SPDX-License-Identifier: GPL-3.0-or-later
// A landscape panel under the finger: the list buttons in their column, and
// the track list beside the player's pane.
#include <gtest/gtest.h>

#include "context/app.h"
#include "context/player_geometry.h"
#include "screens/player_app.h"

namespace kiv::test {
namespace {

TEST(LandscapeTouch, TheColumnsButtonsAnswerAndTheRowsBesideThemPlay) {
  PlayerApp h(3, panel(800, 480, 2));
  h.startOn(h.music + "/A");
  h.wait(700);
  const LayoutPositions& p = h.app->lists.pos;
  ASSERT_TRUE(p.landscape);
  h.tap(p.rightButtonX + 10, p.rightButtonY + 10);  // Quit asks first
  EXPECT_EQ(h.app->lists.confirmMode, BarMode::Confirm);
  h.tap(p.cancelButtonX + 10, p.cancelButtonY + 10);
  EXPECT_EQ(h.app->lists.confirmMode, BarMode::Buttons);
  // The rows end at the column: just right of the edge a row's tap does
  // nothing, just left of it the row plays.
  const int rowY = PlayerPoints::SongRowY + 2 * PlayerPoints::SongRowHeight;
  h.tap(p.rowsRight + 5, rowY);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  h.tap(p.rowsRight - 5, rowY);
  EXPECT_EQ(h.current(), h.song("A", 103));
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  h.quit();
}

TEST(LandscapeTouch, TrackRowsAnswerLeftOfThePaneOnly) {
  PlayerApp h(3, panel(800, 480, 2));
  h.playRow();
  const PlayerLayout& at = h.np().at;
  ASSERT_GT(at.paneX, 0);
  h.tap(at.paneX + at.paneWidth - 15, 20);  // the track list's button, at the pane's right
  h.wait(700);
  ASSERT_TRUE(h.np().trackListShown);
  using G = PlayerGeometry;
  const int rowsTop = G::TopBarHeight + G::LandscapeTrackListGap;
  h.tap(at.paneX + 40, rowsTop + 2 * G::RowHeight + 10);  // in the pane: no row
  EXPECT_EQ(h.current(), h.song("A", 101));
  h.tap(at.paneX - 40, rowsTop + 2 * G::RowHeight + 10);
  EXPECT_EQ(h.current(), h.song("A", 103));
  h.quit();
}

}  // namespace
}  // namespace kiv::test
