// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/simulated_player.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

struct Fixture {
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  SimulatedPlayer player{clock, loop};
  std::vector<Event> got;
  Fixture() {
    loop.setHandler([this](const Event& e) { got.push_back(e); });
    player.setSongFacts([](const std::string& path) {
      return SongFacts{path != "/bad.mp3", path == "/b.mp3" ? 3.0 : 10.0, "T " + path, "", ""};
    });
    player.open(loop.poster());
  }
  std::vector<Event> take() {
    loop.drain();
    return std::exchange(got, {});
  }
};

Event cmd(Command c) { return CommandEvent{c, 0}; }

}  // namespace

TEST(PlayStateSink, StopIsFollowedByAfterStoppedAndEverySecondPlayingByApplySeek) {
  std::vector<Event> got;
  PlayStateSink sink([&](Event e) { got.push_back(std::move(e)); });
  for (int s : {Playing, Playing, Stopped, Playing, Playing}) sink.playState(s);
  sink.mediaError();
  using enum Command;
  EXPECT_EQ(got, (std::vector<Event>{cmd(PlayerPlaying), cmd(PlayerPlaying), cmd(ApplySeek),
                                     cmd(PlayerStopped), cmd(AfterStopped), cmd(PlayerPlaying),
                                     cmd(PlayerPlaying), cmd(ApplySeek), cmd(PlayerEnded)}));
}

TEST(SimulatedPlayer, PlaysInVirtualTimePausesSeeksAndEnds) {
  Fixture f;
  using enum Command;
  f.player.load("/a.mp3");
  f.player.play();
  EXPECT_EQ(f.take(), (std::vector<Event>{cmd(PlayerBuffering), cmd(PlayerPlaying)}));
  EXPECT_EQ(f.player.itemInfo("Title"), "T /a.mp3");
  f.loop.advance(4000);
  EXPECT_DOUBLE_EQ(f.player.position(), 4.0);
  f.player.pause();
  f.loop.advance(5000);
  EXPECT_DOUBLE_EQ(f.player.position(), 4.0);
  f.player.setPosition(8.5);
  f.player.play();
  EXPECT_EQ(f.take(), (std::vector<Event>{cmd(PlayerPaused), cmd(PlayerPlaying), cmd(ApplySeek)}));
  f.loop.advance(1499);
  EXPECT_TRUE(f.take().empty());
  f.loop.advance(1);
  EXPECT_EQ(f.take(), (std::vector<Event>{cmd(PlayerEnded)}));
  EXPECT_DOUBLE_EQ(f.player.position(), 10.0);
}

TEST(SimulatedPlayer, TheNextSongFollowsWithoutAGapAndABadSongIsAMediaError) {
  Fixture f;
  f.player.load("/a.mp3");
  f.player.play();
  f.player.setNextSong("/b.mp3");
  f.take();
  f.loop.advance(10000);
  EXPECT_EQ(f.take(), (std::vector<Event>{NextSongStartedEvent{"/b.mp3"}}));
  EXPECT_EQ(f.player.currentPath(), "/b.mp3");
  f.loop.advance(3000);
  EXPECT_EQ(f.take(), (std::vector<Event>{cmd(Command::PlayerEnded)}));
  f.player.load("/bad.mp3");
  f.player.play();
  EXPECT_EQ(f.take(), (std::vector<Event>{cmd(Command::PlayerEnded)}));
}
