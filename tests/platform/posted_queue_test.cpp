// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posted_queue.h"

#include <gtest/gtest.h>

using kiv::Command;
using kiv::CommandEvent;
using kiv::Event;
using kiv::PostedQueue;

TEST(PostedQueue, AnEarlyStopKeepsTheRestAheadOfLaterPosts) {
  PostedQueue q;
  for (intptr_t i = 0; i < 5; ++i) q.push(CommandEvent{Command::SetVolume, i});
  std::vector<intptr_t> got;
  auto handle = [&](const Event& e) {
    got.push_back(std::get<CommandEvent>(e).param);
    if (got.size() == 1) q.push(CommandEvent{Command::SetVolume, 9});  // waits for the next pass
  };
  q.deliver(handle, [&] { return got.size() == 2; });  // a timer fell due after the second
  EXPECT_EQ(got, (std::vector<intptr_t>{0, 1}));
  q.push(CommandEvent{Command::SetVolume, 10});
  q.deliver(handle, [] { return false; });
  EXPECT_EQ(got, (std::vector<intptr_t>{0, 1, 2, 3, 4, 9, 10}));
  EXPECT_TRUE(q.empty());
}

// A close posted while a batch is handled comes next: the requests still
// waiting would only delay it, the player's own events still arrive.
TEST(PostedQueue, ACloseGoesAheadOfTheRequestsWaiting) {
  PostedQueue q;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(q.offer(CommandEvent{Command::RemotePlayPause}));
  q.push(kiv::PlayerEvent{kiv::PlayerState::Playing});
  ASSERT_TRUE(q.offer(CommandEvent{Command::RemoteNext}));
  std::vector<Event> got;
  auto handle = [&](const Event& e) {
    got.push_back(e);
    if (got.size() == 1) q.push(kiv::CloseEvent{});  // the signal arrives during the first
  };
  q.deliver(handle, [] { return false; });
  q.deliver(handle, [] { return false; });
  EXPECT_EQ(got, (std::vector<Event>{CommandEvent{Command::RemotePlayPause},
                                     kiv::PlayerEvent{kiv::PlayerState::Playing}, kiv::CloseEvent{}}));
  EXPECT_TRUE(q.empty());
}
