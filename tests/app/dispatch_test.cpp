// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/keys.h"
#include "app/timers.h"
#include "support/headless_app.h"

using namespace kiv;
using kiv::test::HeadlessApp;

namespace {
// Sends key, focus and display events to an app without a real screen, then checks its state, the
// loop's timers and the calls recorded by the window. Tests that need a running app call start
// first, and wait lets timers come due. running tells whether a timer is armed, and onTimePanel
// sets by hand the view, panel and duration that a seek depends on.
bool running(HeadlessApp& h, uint32_t id) {
  auto t = h.platform.loop().runningTimers();
  return std::find(t.begin(), t.end(), id) != t.end();
}
// The now-playing screen with its time panel up, the only place keys seek.
App& onTimePanel(HeadlessApp& h, int durationSeconds) {
  App& a = *h.app;
  a.lists.viewMode = ViewMode::PlayerView;
  a.nowPlaying.infoVisible = true;
  a.playback.DurationSeconds = durationSeconds;
  return a;
}
}  // namespace

// Steps past either end stop at 0 or 100. Down and Up differ in size: one of each from 50 ends 2
// higher, at 52.
TEST(Keys, VolumeStepsClampAndAreWrittenOnRelease) {
  struct Case {
    int start;
    std::vector<Key> keys;
    int expected;
  } cases[] = {{98, {Key::VolumeUp}, 100},
               {3, {Key::VolumeDown}, 0},
               {50, {Key::Down, Key::Up}, 52},
               {0, {Key::Down}, 0}};
  for (const Case& c : cases) {
    HeadlessApp h;
    // Stored before start, so that the app begins from this volume.
    h.store("MusicVolume", c.start, 4);
    h.start();
    for (Key k : c.keys) h.key(k);
    EXPECT_EQ(int(h.app->settings.MusicVolume), c.expected) << c.start;
    StoredValue v;
    ASSERT_TRUE(h.platform.settings().read(SettingsKey, "MusicVolume", v));
    EXPECT_EQ(int(v.number), c.expected);
  }
}

TEST(Keys, VolumeIsStoredOnlyWhenTheKeyIsReleased) {
  HeadlessApp h;
  h.start();
  h.send(KeyEvent{Key::VolumeUp, true});
  StoredValue v;
  h.platform.settings().read(SettingsKey, "MusicVolume", v);
  // While the key is held the store keeps the starting 80; the release writes the new volume, one
  // step of 6 higher.
  EXPECT_EQ(v.number, 80u);
  h.send(KeyEvent{Key::VolumeUp, false});
  h.platform.settings().read(SettingsKey, "MusicVolume", v);
  EXPECT_EQ(v.number, 86u);
}

TEST(Keys, ArrowsFollowTheRotation) {
  using enum Key;
  // Rotations by their display codes.
  auto remap = [](Key k, int device, int draw) {
    return remapArrowKey(k, rotationFromCode(device), rotationFromCode(draw));
  };
  // Take the arrows clockwise as Left, Up, Right, Down. Device code 1 with drawing code 0 moves a
  // key one place back, so Down gives Right; the reverse moves it one place on, so Left gives Up.
  // Codes 4 and 1 are half a turn apart and give the opposite arrow.
  EXPECT_EQ(remap(Down, 1, 0), Right);
  EXPECT_EQ(remap(Left, 0, 1), Up);
  EXPECT_EQ(remap(Up, 4, 1), Down);
  EXPECT_EQ(remap(Right, 0, 4), Up);
  // Equal rotations cancel out, whichever they are.
  for (int r : {0, 1, 4})
    for (Key k : {Left, Up, Right, Down}) EXPECT_EQ(remap(k, r, r), k);
  EXPECT_EQ(remap(Return, 1, 0), Return);
}

TEST(Keys, FastSeekGrowsWithRepeatsAndSeeksOnRelease) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  a.playback.PositionSeconds = 100;
  std::vector<int> targets;
  for (int i = 0; i < 3; ++i) {
    h.send(KeyEvent{Key::Right, true});
    targets.push_back(a.playback.SeekTarget);
  }
  // The position stays at 100 during the hold, so the growth comes from the repeat count: 5, 10,
  // then 15 seconds ahead.
  EXPECT_EQ(targets, (std::vector<int>{105, 110, 115}));
  EXPECT_EQ(a.keys.seeking, 1);
  h.send(KeyEvent{Key::Right, false});
  EXPECT_EQ(a.keys.seeking, 0);
  EXPECT_EQ(a.keys.seekRepeatCount, 0);

  // One step of 5 back from 3 would be -2, which is held at 0.
  a.playback.PositionSeconds = 3;
  h.send(KeyEvent{Key::Left, true});
  EXPECT_EQ(a.playback.SeekTarget, 0);  // never before the start
  h.send(KeyEvent{Key::Left, false});

  a.nowPlaying.infoVisible = false;  // panel hidden: no seek gesture at all
  h.send(KeyEvent{Key::Right, true});
  EXPECT_EQ(a.keys.seekRepeatCount, 0);
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Keys, ASeekReleasedInTheListsWaitsForTheNextReleaseOnThePlayer) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  h.send(KeyEvent{Key::Right, true});
  a.lists.viewMode = ViewMode::FolderView;
  h.send(KeyEvent{Key::Right, false});
  // The release in the folder view was passed over, so the gesture is still open.
  EXPECT_EQ(a.keys.seekRepeatCount, 1);
  a.lists.viewMode = ViewMode::AlbumFlowView;
  // The release that closes it need not be of the same key: Left ends what Right began, in the
  // album flow as well.
  h.send(KeyEvent{Key::Left, false});
  EXPECT_EQ(a.keys.seekRepeatCount, 0);
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Focus, GainBeforeTheFirstShowingOnlyHidesTheTaskBar) {
  HeadlessApp h;
  AppPaths paths;
  // Built here and never started, so the event reaches it before any first showing, through
  // handleEvent directly.
  App app(h.platform, paths);
  handleEvent(app, FocusEvent{true});
  EXPECT_EQ(h.platform.recordedWindow().calls(), (std::vector<std::string>{"chrome hidden"}));
  EXPECT_TRUE(h.platform.loop().runningTimers().empty());
}

TEST(Focus, LossStopsThePeriodicTimersAndGainBringsThemBack) {
  HeadlessApp h;
  h.start();
  h.send(FocusEvent{false});
  EXPECT_FALSE(running(h, TimerFrame));
  // The keep-awake timer is not among those a loss of focus stops.
  EXPECT_TRUE(running(h, TimerKeepAwake));
  EXPECT_TRUE(h.app->display.suspended);
  h.send(FocusEvent{true, true});
  EXPECT_TRUE(running(h, TimerShow));
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  h.wait(80);
  EXPECT_FALSE(running(h, TimerShow));
  EXPECT_TRUE(running(h, TimerFrame));
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  // 80 + 919 is 999 since the gain, one short of the guard's 1000; the frame timer came back long
  // before.
  h.wait(919);
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  h.wait(1);
  EXPECT_EQ(h.app->keys.keyGuard, 0);
}

TEST(Focus, KeyGuardDropsReleasesButNotPresses) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  h.send(FocusEvent{false});
  h.send(FocusEvent{true, true});
  h.send(KeyEvent{Key::Right, true});
  h.send(KeyEvent{Key::Right, false});
  EXPECT_EQ(a.keys.seeking, 1);  // the release was dropped
  // Outlasts the guard, so the next release counts and ends the seek.
  h.wait(1000);
  h.send(KeyEvent{Key::Right, false});
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Dispatch, DisplayChangeReadsTheRotationAgain) {
  HeadlessApp h;
  h.start();
  h.platform.recordedWindow().setDisplayOrientation(Rotation::Left);
  // Turning the display changes nothing in the app until the event arrives.
  EXPECT_EQ(h.app->geometry.deviceRotation, Rotation::Upright);
  h.send(DisplayChangeEvent{});
  EXPECT_EQ(h.app->geometry.deviceRotation, Rotation::Left);
}

TEST(Dispatch, TalkKeyQuitsThroughTheQuitTimer) {
  HeadlessApp h;
  h.start();
  h.send(KeyEvent{Key::Talk, true});
  EXPECT_TRUE(running(h, TimerQuit));
  // The key only arms the timer; the loop quits when it next runs, and a wait of 0 is enough for
  // that.
  EXPECT_FALSE(h.platform.loop().quitting());
  h.wait(0);
  EXPECT_TRUE(h.platform.loop().quitting());
}

TEST(Dispatch, EndKeyGoesToTheBackground) {
  HeadlessApp h;
  h.start();
  h.send(KeyEvent{Key::End, true});
  EXPECT_EQ(h.platform.recordedWindow().calls().back(), "minimise");
  EXPECT_TRUE(h.app->display.suspended);
}
