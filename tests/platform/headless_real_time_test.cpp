// SPDX-License-Identifier: GPL-3.0-or-later
// A headless run given an audio sink: the loop follows real time and the
// real player's events arrive while a script waits.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/headless/headless_platform.h"
#include "platform/linux/gst_player.h"

using namespace kiv;

TEST(HeadlessRealTime, AdvanceWaitsForRealAndHandlesOtherThreadsPostsBetweenTheTimers) {
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  loop.followRealTime();
  std::vector<std::pair<uint32_t, uint64_t>> seen;  // timer id or 0 for the command, at virtual ms
  std::thread poster;
  loop.setHandler([&](const Event& e) {
    if (auto* t = std::get_if<TimerEvent>(&e)) {
      seen.emplace_back(t->id, clock.now());
      if (!poster.joinable()) poster = std::thread([&] { loop.post(CommandEvent{}); });
    } else {
      seen.emplace_back(0, clock.now());
    }
  });
  loop.setTimer(7, 100);
  auto start = std::chrono::steady_clock::now();
  loop.advance(350);
  auto waited = std::chrono::steady_clock::now() - start;
  poster.join();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::pair<uint32_t, uint64_t>{7, 100}));
  EXPECT_EQ(seen[1].first, 0u);  // handled as it came, before the next tick
  EXPECT_GE(seen[1].second, 100u);
  EXPECT_LT(seen[1].second, 200u);
  EXPECT_EQ(seen[2], (std::pair<uint32_t, uint64_t>{7, 200}));
  EXPECT_EQ(seen[3], (std::pair<uint32_t, uint64_t>{7, 300}));
  EXPECT_EQ(clock.now(), 350u);
  EXPECT_GE(waited, std::chrono::milliseconds(350));
}

TEST(HeadlessRealTime, AnAudioSinkGivesTheRealPlayerWhoseSongEndsWithinAWait) {
  PlatformOptions options;
  EXPECT_NE(dynamic_cast<SimulatedPlayer*>(&HeadlessPlatform(options).player()), nullptr);
  options.audioSink = "fakesink sync=true";
  HeadlessPlatform platform(options);
  ASSERT_NE(dynamic_cast<GstPlayer*>(&platform.player()), nullptr);
  std::vector<Event> got;
  platform.loop().setHandler([&](const Event& e) {
    got.push_back(e);
    if (e == Event{PlayerEvent{PlayerState::Ended}}) platform.loop().quit(0);
  });
  ASSERT_TRUE(platform.player().open(platform.loop().poster()));
  const std::string song = std::string(KIV_TEST_DATA) + "/media/pcm16.wav";  // 0.7 s, no tags
  platform.player().load(song);
  platform.player().play();
  platform.virtualLoop().advance(8000);  // ends early: the end of the song quits
  EXPECT_EQ(got,
            (std::vector<Event>{PlayerEvent{PlayerState::Buffering, TrackTags{song, "", "", ""}},
                                PlayerEvent{PlayerState::Playing}, PlayerEvent{PlayerState::Ended}}));
  platform.player().close();
}
