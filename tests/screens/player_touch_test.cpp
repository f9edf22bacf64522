// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing screen under the finger: transport buttons, toggles, the
// info strip, the knob drags, the album swipes, the flip to the track list
// and the way back to the song list.
#include <gtest/gtest.h>

#include "context/player_geometry.h"
#include "screens/player_app.h"

namespace kiv::test {
namespace {

using P = PlayerPoints;

TEST(PlayerTouch, ATransportButtonActsOnlyWhenReleasedOnItself) {
  PlayerApp h;
  h.playRow();
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  h.press(P::PlayX, P::TransportY);
  EXPECT_EQ(h.np().playPressed, 1);
  h.wait(50);
  h.release(P::PlayX, 200);  // slid off
  EXPECT_EQ(h.app->playback.Paused, 0);
  EXPECT_EQ(h.np().playPressed, 0);
  h.tap(P::PlayX, P::TransportY);
  EXPECT_EQ(h.app->playback.Paused, 1);
  h.tap(P::NextX, P::TransportY);
  EXPECT_EQ(h.current(), h.song("A", 102));
  h.tap(P::PrevX, P::TransportY);
  EXPECT_EQ(h.current(), h.song("A", 101));
  h.quit();
}

TEST(PlayerTouch, ACoverTapTogglesTheStripWhoseTogglesAreSavedAtOnce) {
  PlayerApp h;
  h.playRow();
  h.tap(P::RepeatX, P::ToggleY);  // the strip is hidden: only the strip appears
  EXPECT_TRUE(h.np().infoVisible);

  EXPECT_EQ(h.app->settings.RepeatAlbum, 0);
  h.tap(P::RepeatX, P::ToggleY);
  EXPECT_EQ(h.app->settings.RepeatAlbum, 1);
  EXPECT_EQ(h.stored("RepeatAlbum"), "1");
  h.tap(P::ShuffleX, P::ToggleY);
  EXPECT_EQ(h.stored("PlayShuffle"), "1");
  h.press(P::RepeatX, P::ToggleY);
  h.wait(50);
  h.release(P::CoverX, P::ToggleY);  // off the toggle: nothing
  EXPECT_EQ(h.app->settings.RepeatAlbum, 1);
  h.tap(P::CoverX, P::CoverY);
  EXPECT_FALSE(h.np().infoVisible);
  h.quit();
}

TEST(PlayerDrag, TheVolumeFollowsTheKnobAndIsWrittenOnlyOnRelease) {
  struct Case {
    int toX, volume;
  } cases[] = {{10, 0}, {120, 50}, {239, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toX);
    PlayerApp h;
    h.playRow();
    const std::string before = h.stored("MusicVolume");
    int knob = h.np().volumeKnobX + 7;  // its centre
    h.press(knob, P::VolumeY);
    EXPECT_EQ(h.app->pointer.volumeDragging, 1);
    h.move(c.toX, P::VolumeY);
    EXPECT_EQ(int(h.app->settings.MusicVolume), c.volume);
    EXPECT_EQ(int(h.platform.simulatedPlayer().volume()), c.volume);
    EXPECT_EQ(h.stored("MusicVolume"), before);
    h.release(c.toX, P::VolumeY);
    EXPECT_EQ(h.stored("MusicVolume"), std::to_string(c.volume));
    EXPECT_EQ(h.app->pointer.volumeDragging, 0);
    h.quit();
  }
}

TEST(PlayerDrag, AVolumeDragLiftedInTheTopStripIsStillWritten) {
  PlayerApp h;
  h.playRow();
  h.press(h.np().volumeKnobX + 7, P::VolumeY);
  h.move(239, P::VolumeY);
  h.move(239, P::TopY);  // above the bar: the volume stays
  h.release(239, P::TopY);
  EXPECT_EQ(h.stored("MusicVolume"), "100");
  h.quit();
}

TEST(PlayerDrag, TheSeekKnobMovesTheTargetAndTheReleaseSeeks) {
  PlayerApp h;
  h.playRow();
  h.tap(P::CoverX, P::CoverY);  // the strip
  h.wait(300);
  const NowPlayingScreen& np = h.np();
  int knobX = h.app->keys.seekThumbX + 7, knobY = 75;
  h.press(knobX, knobY);
  ASSERT_EQ(h.app->keys.seeking, 1);
  const int half = h.app->playback.DurationSeconds / 2;
  h.move(np.seekX + 52, knobY);  // half way along the 104 pixels
  EXPECT_EQ(h.app->playback.SeekTarget, half);
  EXPECT_EQ(h.app->keys.seekThumbX, np.seekX + 52 - 7);
  h.move(np.seekX + 80, 200);  // outside the knob's band: ignored
  EXPECT_EQ(h.app->playback.SeekTarget, half);
  h.release(np.seekX + 52, knobY);
  EXPECT_EQ(h.app->keys.seeking, 0);
  EXPECT_EQ(h.app->playback.PositionSeconds, half);
  EXPECT_TRUE(h.np().infoVisible);  // the release was the seek's, not a tap
  h.quit();
}

// A stale target (the last run's position, a key seek) is not where a
// knob that was only touched goes.
TEST(PlayerDrag, AKnobTouchedWithoutAMoveStaysWhereItWas) {
  PlayerApp h;
  h.playRow();
  h.tap(P::CoverX, P::CoverY);
  h.wait(2000);
  h.app->playback.SeekTarget = 77;
  int position = h.app->playback.PositionSeconds;
  h.tap(h.app->keys.seekThumbX + 7, 75);
  EXPECT_EQ(h.app->playback.PositionSeconds, position);
  h.quit();
}

TEST(PlayerSwipe, ALongHorizontalSwipeChangesTheAlbumAndAVerticalOneOpensTheAlbumFlow) {
  PlayerApp h;
  h.playRow();
  h.drag(200, P::CoverY, 60, P::CoverY, 200);  // to the left: the next album
  EXPECT_EQ(h.current(), h.song("B", 1));
  h.drag(60, P::CoverY, 200, P::CoverY, 200);  // to the right: back
  EXPECT_EQ(h.current(), h.song("A", 101));
  h.drag(200, 30, 60, 30, 200);  // in the top strip: nothing
  EXPECT_EQ(h.current(), h.song("A", 101));
  h.drag(20, 250, 20, 60, 200);  // up the left third: the album flow
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::AlbumFlowView);
  EXPECT_EQ(h.current(), h.song("A", 101));
  h.quit();
}

TEST(PlayerTrackList, TheTopRightButtonFlipsInEighteenFramesAndARowTapPlaysItsSong) {
  PlayerApp h;
  h.playRow();
  h.press(P::RightTopX, P::TopY);
  h.wait(50);
  int before = h.presents();
  h.release(P::RightTopX, P::TopY);
  EXPECT_EQ(h.presents() - before, 18);
  EXPECT_TRUE(h.np().trackListShown);
  EXPECT_NE(h.state().find("\"trackListShown\":true"), std::string::npos);
  // Row 2: below the info bar and the list's top.
  using G = PlayerGeometry;
  const int rowsTop = G::InfoBarMinHeight + G::TrackListTop;
  h.tap(100, rowsTop + 2 * G::RowHeight + 10);
  EXPECT_EQ(h.current(), h.song("A", 103));
  h.tap(100, rowsTop + 5 * G::RowHeight + 10);  // no such row
  EXPECT_EQ(h.current(), h.song("A", 103));
  h.tap(P::CoverX, P::CoverY + 100);  // no strip over the track list
  EXPECT_FALSE(h.np().infoVisible);
  h.tap(P::RightTopX, P::TopY);
  EXPECT_FALSE(h.np().trackListShown);
  h.quit();
}

TEST(PlayerTrackList, ALongListScrollsGlidesAndSpringsBack) {
  PlayerApp h(20);
  h.playRow();
  h.tap(P::RightTopX, P::TopY);
  const ScrollList& list = h.app->pointer.trackList;
  ASSERT_LT(list.lowest, 0);
  h.drag(120, 100, 120, 160, 1000, 20);  // pulled down past the top, slowly
  EXPECT_EQ(list.offset, 60);
  h.wait(3000);
  EXPECT_EQ(list.offset, 0);
  EXPECT_FALSE(list.overscrolled);
  h.drag(120, 250, 120, 100, 150);
  EXPECT_LT(list.offset, -100);
  int atRelease = list.offset;
  h.wait(200);
  EXPECT_LT(list.offset, atRelease);  // it glides on
  h.wait(5000);
  EXPECT_GE(list.offset, list.lowest);
  h.quit();
}

TEST(PlayerTouch, TheTopLeftButtonSlidesBackToTheSongListWhereItWasLeft) {
  PlayerApp h(20);
  h.startOn(h.music);
  h.wait(100);
  h.drag(120, 250, 120, 150, 1000, 20);  // slowly: no glide
  int left = h.songs().offset;
  ASSERT_LT(left, 0);
  h.tap(120, 200);
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  h.tap(P::LeftTopX, P::TopY);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  EXPECT_EQ(h.songs().offset, left);
  EXPECT_NE(h.state().find("\"lastSongListPos\":" + std::to_string(left)), std::string::npos);
  h.quit();
}

// A song picked from the song list, or opened by another program, comes
// with its cover, even where the player was left on its track list.
TEST(PlayerTrackList, ASongPickedFromTheSongListTurnsThePlayerBackToTheCover) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened" : "tapped");
    PlayerApp h;
    h.playRow();
    h.tap(P::RightTopX, P::TopY);
    ASSERT_TRUE(h.np().trackListShown);
    h.tap(P::LeftTopX, P::TopY);
    ASSERT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
    if (opened)
      h.send(OpenPathEvent{h.song("B", 2)});
    else
      h.tap(120, P::SongRowY + P::SongRowHeight * 4);  // B/2, after A's three
    h.wait(300);
    EXPECT_EQ(h.current(), h.song("B", 2));
    EXPECT_FALSE(h.np().trackListShown);
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
