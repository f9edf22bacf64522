#include <gtest/gtest.h>

#include <algorithm>

#include "app/keys.h"
#include "app/timers.h"
#include "support/headless_app.h"

using namespace kiv;
using kiv::test::HeadlessApp;

namespace {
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

TEST(Keys, VolumeStepsClampAndAreWrittenOnRelease) {
  struct Case {
    int start;
    std::vector<uint32_t> keys;
    int expected;
  } cases[] = {{98, {VkF6}, 100}, {3, {VkF7}, 0}, {50, {VkDown, VkUp}, 52}, {0, {VkDown}, 0}};
  for (const Case& c : cases) {
    HeadlessApp h;
    h.store("MusicVolume", c.start, 4);
    h.start();
    for (uint32_t k : c.keys) h.key(k);
    EXPECT_EQ(int(h.app->settings.MusicVolume), c.expected) << c.start;
    StoredValue v;
    ASSERT_TRUE(h.platform.settings().read(SettingsKey, "MusicVolume", v));
    EXPECT_EQ(int(v.number), c.expected);
  }
}

TEST(Keys, VolumeIsStoredOnlyWhenTheKeyIsReleased) {
  HeadlessApp h;
  h.start();
  h.send(MsgKeyDown, VkF6);
  StoredValue v;
  h.platform.settings().read(SettingsKey, "MusicVolume", v);
  EXPECT_EQ(v.number, 80u);
  h.send(MsgKeyUp, VkF6);
  h.platform.settings().read(SettingsKey, "MusicVolume", v);
  EXPECT_EQ(v.number, 86u);
}

TEST(Keys, ArrowsFollowTheRotation) {
  EXPECT_EQ(remapArrowKey(VkDown, 1, 0), uint32_t(VkRight));
  EXPECT_EQ(remapArrowKey(VkLeft, 0, 1), uint32_t(VkUp));
  EXPECT_EQ(remapArrowKey(VkUp, 4, 1), uint32_t(VkDown));
  EXPECT_EQ(remapArrowKey(VkRight, 0, 4), uint32_t(VkUp));
  for (int r : {0, 1, 4})
    for (uint32_t k : {VkLeft, VkUp, VkRight, VkDown}) EXPECT_EQ(remapArrowKey(k, r, r), k);
  EXPECT_EQ(remapArrowKey(VkReturn, 1, 0), uint32_t(VkReturn));
}

TEST(Keys, FastSeekGrowsWithRepeatsAndSeeksOnRelease) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  a.playback.PositionSeconds = 100;
  std::vector<int> targets;
  for (int i = 0; i < 3; ++i) {
    h.send(MsgKeyDown, VkRight);
    targets.push_back(a.playback.SeekTarget);
  }
  EXPECT_EQ(targets, (std::vector<int>{105, 110, 115}));
  EXPECT_EQ(a.keys.seeking, 1);
  h.send(MsgKeyUp, VkRight);
  EXPECT_EQ(a.keys.seeking, 0);
  EXPECT_EQ(a.keys.seekRepeatCount, 0);

  a.playback.PositionSeconds = 3;
  h.send(MsgKeyDown, VkLeft);
  EXPECT_EQ(a.playback.SeekTarget, 0);  // never before the start
  h.send(MsgKeyUp, VkLeft);

  a.nowPlaying.infoVisible = false;  // panel hidden: no seek gesture at all
  h.send(MsgKeyDown, VkRight);
  EXPECT_EQ(a.keys.seekRepeatCount, 0);
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Keys, ASeekReleasedInTheListsWaitsForTheNextReleaseOnThePlayer) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  h.send(MsgKeyDown, VkRight);
  a.lists.viewMode = ViewMode::FolderView;
  h.send(MsgKeyUp, VkRight);
  EXPECT_EQ(a.keys.seekRepeatCount, 1);
  a.lists.viewMode = ViewMode::AlbumFlowView;
  h.send(MsgKeyUp, VkLeft);
  EXPECT_EQ(a.keys.seekRepeatCount, 0);
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Focus, GainBeforeTheFirstShowingOnlyHidesTheTaskBar) {
  HeadlessApp h;
  AppPaths paths;
  App app(h.platform, paths);
  handleMessage(app, {MsgSetFocus, 0, 0});
  EXPECT_EQ(h.platform.recordedWindow().calls(), (std::vector<std::string>{"chrome hidden"}));
  EXPECT_TRUE(h.platform.loop().runningTimers().empty());
}

TEST(Focus, LossStopsThePeriodicTimersAndGainBringsThemBack) {
  HeadlessApp h;
  h.start();
  h.send(MsgKillFocus);
  EXPECT_FALSE(running(h, TimerFrame));
  EXPECT_TRUE(running(h, TimerKeepAwake));
  EXPECT_TRUE(h.app->display.suspended);
  h.send(MsgSetFocus, 1);
  EXPECT_TRUE(running(h, TimerShow));
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  h.wait(80);
  EXPECT_FALSE(running(h, TimerShow));
  EXPECT_TRUE(running(h, TimerFrame));
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  h.wait(919);
  EXPECT_EQ(h.app->keys.keyGuard, 1);
  h.wait(1);
  EXPECT_EQ(h.app->keys.keyGuard, 0);
}

TEST(Focus, KeyGuardDropsReleasesButNotPresses) {
  HeadlessApp h;
  h.start();
  App& a = onTimePanel(h, 200);
  h.send(MsgKillFocus);
  h.send(MsgSetFocus, 1);
  h.send(MsgKeyDown, VkRight);
  h.send(MsgKeyUp, VkRight);
  EXPECT_EQ(a.keys.seeking, 1);  // the release was dropped
  h.wait(1000);
  h.send(MsgKeyUp, VkRight);
  EXPECT_EQ(a.keys.seeking, 0);
}

TEST(Dispatch, SettingChangeActsOnlyOnTheDisplayNotice) {
  HeadlessApp h;
  h.start();
  h.platform.recordedWindow().setDisplayOrientation(1);
  h.send(MsgSettingChange, 0x1234);
  EXPECT_EQ(h.app->geometry.deviceRotation, 0);
  h.send(MsgSettingChange, SettingChangeDisplay);
  EXPECT_EQ(h.app->geometry.deviceRotation, 1);
}

TEST(Dispatch, TalkKeyQuitsThroughTheQuitTimer) {
  HeadlessApp h;
  h.start();
  h.send(MsgKeyDown, VkF3);
  EXPECT_TRUE(running(h, TimerQuit));
  EXPECT_FALSE(h.platform.loop().quitting());
  h.wait(0);
  EXPECT_TRUE(h.platform.loop().quitting());
}

TEST(Dispatch, EndKeyGoesToTheBackground) {
  HeadlessApp h;
  h.start();
  h.send(MsgKeyDown, VkF4);
  EXPECT_EQ(h.platform.recordedWindow().calls().back(), "minimise");
  EXPECT_TRUE(h.app->display.suspended);
  EXPECT_EQ(handleMessage(*h.app, {MsgEraseBackground, 0, 0}), 1);
}
