// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/simulated_player.h"

#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Runs the simulated player in virtual time, moved on by loop.advance() instead of real waiting.
// The player's events travel through the loop's poster to the handler, which collects them; take()
// drains the loop, returns what came and leaves the list empty for the next step. Songs last 10 s,
// but /b.mp3 only 3 s, and /bad.mp3 does not play.
struct Fixture {
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  // Declared after clock and loop because members are built in this order and it takes both.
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

Event ev(PlayerState s) { return PlayerEvent{s}; }
using enum PlayerState;

}  // namespace

// Each state is one event: nothing rides behind a stop or a second
// "playing", and the ready song's tags come along.
TEST(PlayStateSink, PostsEachStateAloneAndTheReadySongsTags) {
  std::vector<Event> got;
  PlayStateSink sink([&](Event e) { got.push_back(std::move(e)); });
  for (PlayerState s : {Playing, Playing, Stopped, Playing}) sink.playState(s);
  sink.ready(TrackTags{"/a.mp3", "", "", "An album"});
  sink.mediaError();
  EXPECT_EQ(got, (std::vector<Event>{ev(Playing), ev(Playing), ev(Stopped), ev(Playing),
                                     PlayerEvent{Buffering, TrackTags{"/a.mp3", "", "", "An album"}},
                                     ev(Ended)}));
}

TEST(SimulatedPlayer, PlaysInVirtualTimePausesSeeksAndEnds) {
  Fixture f;
  f.player.load("/a.mp3");
  f.player.play();
  EXPECT_EQ(f.take(),
            (std::vector<Event>{PlayerEvent{Buffering, TrackTags{"/a.mp3", "T /a.mp3", "", ""}},
                                ev(Playing)}));
  f.loop.advance(4000);
  EXPECT_DOUBLE_EQ(f.player.position(), 4.0);
  f.player.pause();
  // Time that passes during a pause must not count as playing time.
  f.loop.advance(5000);
  EXPECT_DOUBLE_EQ(f.player.position(), 4.0);
  f.player.setPosition(8.5);
  f.player.play();
  EXPECT_EQ(f.take(), (std::vector<Event>{ev(Paused), ev(Playing)}));
  // From 8.5 s there are 1.5 s left of 10, so 1499 ms bring nothing and one more brings the end.
  f.loop.advance(1499);
  EXPECT_TRUE(f.take().empty());
  f.loop.advance(1);
  EXPECT_EQ(f.take(), (std::vector<Event>{ev(Ended)}));
  EXPECT_DOUBLE_EQ(f.player.position(), 10.0);
}

TEST(SimulatedPlayer, TheNextSongFollowsWithoutAGapAndABadSongIsAMediaError) {
  Fixture f;
  f.player.load("/a.mp3");
  f.player.play();
  f.player.setNextSong("/b.mp3");
  // Clears the events of load and play, so the next take() shows the change of song alone.
  f.take();
  f.loop.advance(10000);
  // No Ended and no second Playing come with the change; Ended comes 3 s later, when nothing is
  // set to follow.
  EXPECT_EQ(f.take(), (std::vector<Event>{NextSongStartedEvent{"/b.mp3"}}));
  EXPECT_EQ(f.player.currentPath(), "/b.mp3");
  f.loop.advance(3000);
  EXPECT_EQ(f.take(), (std::vector<Event>{ev(Ended)}));
  f.player.load("/bad.mp3");
  f.player.play();
  EXPECT_EQ(f.take(), (std::vector<Event>{ev(Ended)}));
}
