// SPDX-License-Identifier: GPL-3.0-or-later
// Which requests a newer one supersedes, and the bound on how many wait.
#include "platform/waiting_requests.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

// Checks the queue of events that wait for the main thread. An offered request folds into one
// already waiting, takes a place of its own or is refused when the queue is full, and
// offerRequest() tells only whether it was accepted, so the tests compare the queue as well.
// queueEvent() puts an event in without an answer, and a CloseEvent clears out earlier requests by
// either way.
RemoteRequestEvent req(RemoteRequest r, int64_t value = 0, std::string track = {}) {
  return {r, value, std::move(track)};
}

// How two requests fold depends on their kind. Seeks add up, 5000000 - 2000000 = 3000000, and a
// seek after a position shifts it, 7000000 + 1000000 = 8000000. Repeated steps add their counts,
// where a command given no number is one press: 5 + 1 = 6. Volumes, play states, modes and songs
// take the newer value.
TEST(WaitingRequests, ANewerRequestFoldsIntoTheOneWaitingOrQueuesBehindIt) {
  using enum RemoteRequest;
  // The track id stays with its position: a newer position brings its own, and a seek folded into
  // one keeps the id already there.
  const std::string t1 = "/org/kiv/track/t1";
  struct Case {
    const char* what;
    Event waiting, newer;
    std::optional<Event> folded;  // none: both wait
  } cases[] = {
      {"volume", req(Volume, 20), req(Volume, 70), req(Volume, 70)},
      {"socket volume", CommandEvent{Command::SetVolume, 20}, CommandEvent{Command::SetVolume, 70},
       CommandEvent{Command::SetVolume, 70}},
      {"seeks add up", req(Seek, 5000000), req(Seek, -2000000), req(Seek, 3000000)},
      {"a seek moves a position on", req(SetPosition, 7000000, t1), req(Seek, 1000000),
       req(SetPosition, 8000000, t1)},
      {"a position replaces a seek", req(Seek, 5000000), req(SetPosition, 7000000, t1),
       req(SetPosition, 7000000, t1)},
      {"a position replaces a position", req(SetPosition, 1, "/org/kiv/track/t0"),
       req(SetPosition, 7, t1), req(SetPosition, 7, t1)},
      {"the newer play state", req(Play), req(Pause), req(Pause)},
      {"repeat", req(Repeat, 1), req(Repeat, 2), req(Repeat, 2)},
      {"shuffle", req(Shuffle, 1), req(Shuffle, 0), req(Shuffle, 0)},
      {"next presses counted", CommandEvent{Command::RemoteNext}, CommandEvent{Command::RemoteNext},
       CommandEvent{Command::RemoteNext, 2}},
      {"and counted on", CommandEvent{Command::Previous, 5}, CommandEvent{Command::Previous},
       CommandEvent{Command::Previous, 6}},
      {"a save", CommandEvent{Command::SaveVolume}, CommandEvent{Command::SaveVolume},
       CommandEvent{Command::SaveVolume}},
      {"the newer song", OpenPathEvent{"/m/1.mp3"}, OpenPathEvent{"/m/2.mp3"},
       OpenPathEvent{"/m/2.mp3"}},
      {"raise", RaiseEvent{}, RaiseEvent{}, RaiseEvent{}},
      // Each of these must still run.
      {"toggles", CommandEvent{Command::RemotePlayPause}, CommandEvent{Command::RemotePlayPause},
       std::nullopt},
      {"next then previous", CommandEvent{Command::RemoteNext}, CommandEvent{Command::RemotePrevious},
       std::nullopt},
      {"a seek after a song change", CommandEvent{Command::RemoteNext}, req(Seek, 1), std::nullopt},
      {"a pause after a seek", req(Seek, 1), req(Pause), std::nullopt},
      {"repeat then shuffle", req(Repeat, 1), req(Shuffle, 1), std::nullopt},
      {"a song then a volume", OpenPathEvent{"/m/1.mp3"}, req(Volume, 1), std::nullopt},
      {"a volume then a save", CommandEvent{Command::SetVolume, 20}, CommandEvent{Command::SaveVolume},
       std::nullopt},
  };
  for (const Case& c : cases) {
    // A player's own event between them changes nothing.
    std::deque<Event> queue{c.waiting, PlayerEvent{PlayerState::Playing}};
    EXPECT_TRUE(offerRequest(queue, c.newer)) << c.what;
    // A fold changes the waiting request in place, ahead of the player's event; a request that
    // cannot fold goes to the back.
    std::deque<Event> expected{c.folded.value_or(c.waiting), PlayerEvent{PlayerState::Playing}};
    if (!c.folded) expected.push_back(c.newer);
    EXPECT_EQ(queue, expected) << c.what;
  }
}

TEST(WaitingRequests, OnlySoManyWaitButTheServicesEventsAlwaysGetIn) {
  std::deque<Event> queue;
  for (size_t i = 0; i < MaxWaitingRequests; ++i) {
    // Toggles do not fold, since two of them are not the same as one, so each round uses up one
    // more place.
    ASSERT_TRUE(offerRequest(queue, CommandEvent{Command::RemotePlayPause}));
    ASSERT_TRUE(offerRequest(queue, PlayerEvent{PlayerState::Paused}));  // no request: not counted
  }
  EXPECT_FALSE(offerRequest(queue, CommandEvent{Command::RemotePlayPause}));
  EXPECT_FALSE(offerRequest(queue, OpenPathEvent{"/m/1.mp3"}));
  // No volume is waiting for it to fold into, so it would need a place of its own.
  EXPECT_FALSE(offerRequest(queue, req(RemoteRequest::Volume, 5)));
  EXPECT_TRUE(offerRequest(queue, ServiceNoticeEvent{"the control socket takes no command for now"}));
  // One toggle and one Paused for each round, plus the notice; the three refused requests left
  // nothing behind.
  EXPECT_EQ(queue.size(), 2 * MaxWaitingRequests + 1);
  // Room again once the main thread took one.
  queue.pop_front();
  // The event taken from the front was a toggle, so one counted place is free.
  EXPECT_TRUE(offerRequest(queue, req(RemoteRequest::Volume, 5)));
}

// Posted (a signal) or offered (a remote's Quit), and even when the queue is
// full: the program closes next, and the requests waiting before would
// only delay it. A second close takes the first one's place.
TEST(WaitingRequests, ACloseTakesThePlaceOfTheRequestsWaiting) {
  const std::deque<Event> waiting{CommandEvent{Command::RemoteNext}, PlayerEvent{PlayerState::Ended},
                                  OpenPathEvent{"/m/1.mp3"}, ServiceNoticeEvent{"a notice"},
                                  CloseEvent{}};
  // The command, the song and the old close are gone, while the player's event and the notice keep
  // their order.
  const std::deque<Event> closing{PlayerEvent{PlayerState::Ended}, ServiceNoticeEvent{"a notice"},
                                  CloseEvent{}};
  std::deque<Event> posted = waiting, offered = waiting, full;
  queueEvent(posted, CloseEvent{});
  EXPECT_EQ(posted, closing);
  EXPECT_TRUE(offerRequest(offered, CloseEvent{}));
  EXPECT_EQ(offered, closing);
  for (size_t i = 0; i < MaxWaitingRequests; ++i)
    ASSERT_TRUE(offerRequest(full, i % 2 ? req(RemoteRequest::Seek, 1) : req(RemoteRequest::Pause)));
  // Pauses and seeks take turns, so none folds into the one before it and each holds a place.
  EXPECT_FALSE(offerRequest(full, CommandEvent{Command::RemotePlayPause}));
  EXPECT_TRUE(offerRequest(full, CloseEvent{}));
  EXPECT_EQ(full, (std::deque<Event>{CloseEvent{}}));
  queueEvent(posted, PlayerEvent{PlayerState::Stopped});  // what follows it stays
  // Three were left after the close, and this one makes four.
  EXPECT_EQ(posted.size(), 4u);
}

}  // namespace
}  // namespace kiv
