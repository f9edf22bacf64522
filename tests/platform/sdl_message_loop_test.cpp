// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sdl_message_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <numeric>
#include <thread>

#include "platform/linux/sdl_window_host.h"
#include "platform/sdl_fixture.h"

namespace kiv {
namespace {

// Gives each test a hidden, still disabled offscreen window and a loop built on it. Members are
// destroyed in reverse order, so the loop goes before the window and the window before the session
// they were built from; keep the declarations in this order.
class SdlMessageLoopTest : public ::testing::Test {
 protected:
  // Each step needs the one before it. A failed ASSERT here makes GoogleTest skip the test body,
  // so tests may use all three pointers unchecked.
  void SetUp() override {
    sdl = test::offscreenSdl();
    ASSERT_TRUE(sdl->eventsReady()) << sdl->error();
    ASSERT_TRUE(sdl->videoReady()) << sdl->error();
    window = std::make_unique<SdlWindowHost>(*sdl, SdlWindowOptions{});
    ASSERT_TRUE(window->create("KIV")) << window->error();
    loop = std::make_unique<SdlMessageLoop>(*sdl, *window);
  }

  std::unique_ptr<SdlSession> sdl;
  std::unique_ptr<SdlWindowHost> window;
  std::unique_ptr<SdlMessageLoop> loop;
};

TEST_F(SdlMessageLoopTest, PostsFromAnotherThreadWakeTheWaitingLoop) {
  std::vector<Event> got;
  // Only the kinds of event the thread posts are recorded, because the window's own events may
  // arrive in between. The handler runs on the thread that called run(), so got needs no lock.
  loop->setHandler([&](const Event& e) {
    if (std::holds_alternative<CloseEvent>(e)) loop->quit(7);
    if (std::holds_alternative<CommandEvent>(e) || std::holds_alternative<PlayerEvent>(e) ||
        std::holds_alternative<CloseEvent>(e))
      got.push_back(e);
  });
  // No timers: the loop blocks in SDL until the thread's posts wake it.
  std::thread poster([&] {
    // Gives run() time to go to sleep, so that the posts have to wake it.
    SDL_Delay(50);
    // A player's events: requests of other programs would give way to the close.
    for (PlayerState s : {PlayerState::Paused, PlayerState::Playing, PlayerState::Stopped})
      loop->post(PlayerEvent{s});
    loop->post(CloseEvent{});
    loop->post(CommandEvent{Command::Next});  // after quit: not handled
  });
  EXPECT_EQ(loop->run(), 7);
  poster.join();
  std::vector<Event> want = {PlayerEvent{PlayerState::Paused}, PlayerEvent{PlayerState::Playing},
                             PlayerEvent{PlayerState::Stopped}, CloseEvent{}};
  EXPECT_EQ(got, want);
}

// Timer 8 ticks at about 40 ms and restarts 7, moving its deadline from 80 to about 120, behind 9
// at 100. That gives the order 8, 9, 7.
TEST_F(SdlMessageLoopTest, TimersTickInDeadlineOrderAndRestartWhenSetAgain) {
  std::vector<uint32_t> ticks;
  loop->setTimer(7, 80);
  loop->setTimer(9, 100);
  loop->setTimer(8, 40);
  // The list is sorted by id, neither by deadline nor by the order of setting, which was 7, 9, 8.
  EXPECT_EQ(loop->runningTimers(), (std::vector<uint32_t>{7, 8, 9}));
  loop->setHandler([&](const Event& e) {
    const TimerEvent* tick = std::get_if<TimerEvent>(&e);
    if (!tick) return;
    ticks.push_back(tick->id);
    if (tick->id == 8) {
      // Timers repeat until killed; left alone, 8 would tick again at about 80 ms, ahead of 9.
      loop->killTimer(8);
      loop->setTimer(7, 80);  // pushes 7 behind 9
    }
    if (tick->id == 7) loop->quit(3);
  });
  EXPECT_EQ(loop->run(), 3);
  EXPECT_EQ(ticks, (std::vector<uint32_t>{8, 9, 7}));
  // Neither ticking nor quitting removes a timer, so only the killed 8 is missing.
  EXPECT_EQ(loop->runningTimers(), (std::vector<uint32_t>{7, 9}));
}

// Both raises are queued before the loop starts. The first one's handler quits, so the second must
// stay unhandled, and quitting() still holds after run() has returned.
TEST_F(SdlMessageLoopTest, QuitEndsTheLoopBeforeFurtherMessages) {
  int handled = 0;
  loop->setHandler([&](const Event& e) {
    if (!std::holds_alternative<RaiseEvent>(e)) return;
    ++handled;
    loop->quit(0);
  });
  loop->post(RaiseEvent{});
  loop->post(RaiseEvent{});
  EXPECT_EQ(loop->run(), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(loop->quitting());
}

TEST_F(SdlMessageLoopTest, AFloodOfPostsDoesNotHoldUpADueTimer) {
  // Posted all at once, each taking a while: the timer ticks in between,
  // and the posts still arrive whole and in order.
  constexpr intptr_t Posts = 40;
  std::vector<intptr_t> order;
  // -1 means no tick yet, so the check for at least 0 below fails if the timer never ticked.
  intptr_t postsBeforeFirstTick = -1;
  loop->setHandler([&](const Event& e) {
    if (std::holds_alternative<TimerEvent>(e)) {
      if (postsBeforeFirstTick < 0) postsBeforeFirstTick = intptr_t(order.size());
      return;
    }
    const CommandEvent* c = std::get_if<CommandEvent>(&e);
    if (!c) return;
    order.push_back(c->param);
    // Forty posts at 2 ms or more take at least 80 ms, far beyond the 10 ms timer. The first tick
    // is due after about five posts, well under the limit of 20.
    SDL_Delay(2);
    if (intptr_t(order.size()) == Posts) loop->quit(0);
  });
  // The param serves as a sequence number, so a lost, merged or reordered post shows up in the
  // final comparison.
  for (intptr_t i = 0; i < Posts; ++i) loop->post(CommandEvent{Command::SetVolume, i});
  loop->setTimer(3, 10);
  EXPECT_EQ(loop->run(), 0);
  EXPECT_GE(postsBeforeFirstTick, 0);
  EXPECT_LT(postsBeforeFirstTick, Posts / 2);
  std::vector<intptr_t> want(Posts);
  std::iota(want.begin(), want.end(), 0);
  EXPECT_EQ(order, want);
}

// SDL copies the event into its queue, so a by-value parameter is enough. A result of 0 means a
// filter dropped the event, which fails here too.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// The fixture has started the video driver, so SDL's keymap can supply the scancode.
SDL_Event keyEvent(uint32_t type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

// The fixed touch and finger ids make successive calls one continuous touch.
SDL_Event fingerEvent(uint32_t type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 5;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Button and motion data lie in different union members, so the type decides which to fill. A
// motion always claims the left button is held, which lets a test show that this claim alone does
// not make a drag.
SDL_Event mouseEvent(uint32_t type, int x, int y, uint32_t which) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Fractions and pixels both end up halved: the finger at 0.5, 0.25 is pixel 240, 160 and arrives
// as 120, 80. The mouse at 101, 203 arrives as 50, 101, rounded down.
TEST_F(SdlMessageLoopTest, PushedInputArrivesAsEventsInSystemMetricUnits) {
  ASSERT_EQ(window->uiScale(), 2);  // 480 x 640 panel
  // The window starts disabled, and the input below would be dropped.
  window->enable();
  std::vector<Event> got;
  loop->setHandler([&](const Event& e) {
    if (std::holds_alternative<CloseEvent>(e)) loop->quit(0);
    if (std::holds_alternative<FocusEvent>(e)) return;  // the driver's own
    // The handler gets a const event, so the time is cleared on the stored copy.
    got.push_back(e);
    // The times are the input's own test's.
    if (auto* pointer = std::get_if<PointerEvent>(&got.back())) pointer->timeMs.reset();
  });
  push(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
  push(keyEvent(SDL_KEYUP, SDLK_RETURN));
  push(keyEvent(SDL_KEYDOWN, SDLK_AUDIONEXT));
  push(fingerEvent(SDL_FINGERDOWN, 0.5f, 0.25f));
  push(mouseEvent(SDL_MOUSEBUTTONDOWN, 240, 160, SDL_TOUCH_MOUSEID));  // SDL's copy
  push(fingerEvent(SDL_FINGERMOTION, 0.75f, 0.5f));
  push(fingerEvent(SDL_FINGERUP, 0.75f, 0.5f));
  push(mouseEvent(SDL_MOUSEMOTION, 10, 10, 0));  // no button pressed by us
  push(mouseEvent(SDL_MOUSEBUTTONDOWN, 100, 200, 0));
  push(mouseEvent(SDL_MOUSEMOTION, 101, 203, 0));
  push(mouseEvent(SDL_MOUSEBUTTONUP, 101, 203, 0));
  SDL_Event quit{};
  // With no window close before it, this quit becomes the CloseEvent that ends run().
  quit.type = SDL_QUIT;
  push(quit);
  loop->run();
  using enum PointerPhase;
  // Two pushes have no entry: SDL's mouse copy of the touch and the motion without a press. The
  // pointer events name no time, matching the cleared ones in got.
  std::vector<Event> want = {
      KeyEvent{Key::Return, true},       KeyEvent{Key::Return, false},
      CommandEvent{Command::RemoteNext}, PointerEvent{Down, 120, 80},
      PointerEvent{Move, 180, 160},      PointerEvent{Up, 180, 160},
      PointerEvent{Down, 50, 100},       PointerEvent{Move, 50, 101},
      PointerEvent{Up, 50, 101},         CloseEvent{},
  };
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace kiv
