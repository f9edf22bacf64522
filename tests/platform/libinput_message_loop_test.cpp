// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/libinput_message_loop.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/linux/fbdev_window_host.h"

namespace kiv {
namespace {

// A panel whose devices were never taken: only posts and timers wake the loop.
struct Panel {
  FbdevOutput framebuffer{"/nonexistent/fb0"};
  LibinputReader input;
  FbdevWindowHost window{framebuffer, input, {}, [this](Event e) { loop.post(std::move(e)); }};
  LibinputMessageLoop loop{input, window};
};

TEST(LibinputMessageLoop, PostsFromAnotherThreadWakeTheWaitingLoop) {
  Panel panel;
  std::vector<Event> got;
  panel.loop.setHandler([&](const Event& e) {
    if (std::holds_alternative<CloseEvent>(e)) panel.loop.quit(7);
    got.push_back(e);
  });
  // No timers: the loop waits in poll until the thread's posts wake it.
  std::thread poster([&] {
    // A player's events: requests of other programs would give way to the close.
    for (PlayerState s : {PlayerState::Paused, PlayerState::Playing, PlayerState::Stopped})
      panel.loop.post(PlayerEvent{s});
    panel.loop.post(CloseEvent{});
    panel.loop.post(CommandEvent{Command::Next});  // after quit: not handled
  });
  EXPECT_EQ(panel.loop.run(), 7);
  poster.join();
  std::vector<Event> want = {PlayerEvent{PlayerState::Paused}, PlayerEvent{PlayerState::Playing},
                             PlayerEvent{PlayerState::Stopped}, CloseEvent{}};
  EXPECT_EQ(got, want);
}

TEST(LibinputMessageLoop, TimersTickInDeadlineOrderAndAOneShotStops) {
  Panel panel;
  std::vector<uint32_t> ticks;
  panel.loop.setTimer(7, 60);
  panel.loop.setTimer(8, 20);
  panel.loop.setTimer(9, 0);
  EXPECT_EQ(panel.loop.runningTimers(), (std::vector<uint32_t>{7, 8, 9}));
  panel.loop.setHandler([&](const Event& e) {
    const TimerEvent* tick = std::get_if<TimerEvent>(&e);
    if (!tick) return;
    ticks.push_back(tick->id);
    if (tick->id == 9) panel.loop.killTimer(9);
    if (tick->id == 7) panel.loop.quit(0);
  });
  EXPECT_EQ(panel.loop.run(), 0);
  // 8 ticks at 20 and 40 before 7 at 60 (ms on the monotonic clock).
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_EQ(ticks.front(), 9u);
  EXPECT_EQ(ticks.back(), 7u);
  EXPECT_EQ(std::count(ticks.begin(), ticks.end(), 9u), 1);
  EXPECT_GE(std::count(ticks.begin(), ticks.end(), 8u), 2);
}

TEST(FbdevWindowHost, AMinimiseComesBackAsAFocusGain) {
  // Nothing else could take the screen; the faded-out program must return.
  Panel panel;
  std::vector<Event> got;
  panel.loop.setHandler([&](const Event& e) {
    got.push_back(e);
    panel.loop.quit(0);
  });
  panel.window.minimise();
  panel.loop.run();
  EXPECT_EQ(got, (std::vector<Event>{FocusEvent{true}}));
  EXPECT_TRUE(panel.window.isForeground());
}

TEST(FbdevWindowHost, CreationSaysWhichInputDeviceIsMissing) {
  FbdevOutput framebuffer{"/nonexistent/fb0"};
  LibinputReader input;
  FbdevWindowHost window{
      framebuffer, input, {{"/nonexistent/event7"}, 0, Rotation::Upright}, [](const Event&) {}};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(window.create("KIV"));
  std::string said = testing::internal::GetCapturedStderr();
  // KIV's line alone: libinput's own complaint is not for the user.
  EXPECT_EQ(said, "KIV: no input devices: /nonexistent/event7: No such file or directory\n");
  EXPECT_EQ(input.fd(), -1);
}

TEST(FbdevWindowHost, MetricsFollowTheTurnedPicture) {
  // No framebuffer: nothing to measure, and the display's opening will say so.
  FbdevOutput framebuffer{"/nonexistent/fb0"};
  LibinputReader input;
  FbdevWindowHost window{framebuffer, input, {}, [](const Event&) {}};
  EXPECT_EQ(window.screenMetrics().width, 0);
  EXPECT_EQ(window.displayOrientation(), Rotation::Upright);
  EXPECT_FALSE(window.panelSpace().enabled);
  window.enable();
  EXPECT_TRUE(window.panelSpace().enabled);
}

}  // namespace
}  // namespace kiv
