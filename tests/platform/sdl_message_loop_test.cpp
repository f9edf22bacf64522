#include "platform/linux/sdl_message_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/linux/sdl_window_host.h"
#include "platform/sdl_fixture.h"

namespace kiv {
namespace {

class SdlMessageLoopTest : public ::testing::Test {
 protected:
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
  std::vector<Message> got;
  loop->setHandler([&](const Message& m) {
    if (m.id == 0x8004) loop->quit(7);
    if (m.id >= 0x8000) got.push_back(m);
  });
  // No timers: the loop blocks in SDL until the thread's posts wake it.
  std::thread poster([&] {
    SDL_Delay(50);
    for (uintptr_t i = 0; i < 3; ++i) loop->post(0x8001 + i, i, -static_cast<intptr_t>(i));
    loop->post(0x8004);
    loop->post(0x8005);  // after quit: not handled
  });
  EXPECT_EQ(loop->run(), 7);
  poster.join();
  ASSERT_EQ(got.size(), 4u);
  for (uintptr_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].id, 0x8001 + i);
    EXPECT_EQ(got[i].wParam, i);
    EXPECT_EQ(got[i].lParam, -static_cast<intptr_t>(i));
  }
}

TEST_F(SdlMessageLoopTest, TimersTickInDeadlineOrderAndRestartWhenSetAgain) {
  std::vector<uintptr_t> ticks;
  loop->setTimer(7, 80);
  loop->setTimer(9, 100);
  loop->setTimer(8, 40);
  EXPECT_EQ(loop->runningTimers(), (std::vector<uint32_t>{7, 8, 9}));
  loop->setHandler([&](const Message& m) {
    if (m.id != MsgTimer) return;
    ticks.push_back(m.wParam);
    if (m.wParam == 8) {
      loop->killTimer(8);
      loop->setTimer(7, 80);  // pushes 7 behind 9
    }
    if (m.wParam == 7) loop->quit(3);
  });
  EXPECT_EQ(loop->run(), 3);
  EXPECT_EQ(ticks, (std::vector<uintptr_t>{8, 9, 7}));
  EXPECT_EQ(loop->runningTimers(), (std::vector<uint32_t>{7, 9}));
}

TEST_F(SdlMessageLoopTest, QuitEndsTheLoopBeforeFurtherMessages) {
  int handled = 0;
  loop->setHandler([&](const Message& m) {
    if (m.id != 0x8001) return;
    ++handled;
    loop->quit(0);
  });
  loop->post(0x8001);
  loop->post(0x8001);
  EXPECT_EQ(loop->run(), 0);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(loop->quitting());
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event keyEvent(uint32_t type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return e;
}

SDL_Event fingerEvent(uint32_t type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 5;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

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

TEST_F(SdlMessageLoopTest, PushedInputArrivesAsWindowMessagesInSystemMetricUnits) {
  ASSERT_EQ(window->uiScale(), 2);  // 480 x 640 panel
  window->enable();
  std::vector<Message> got;
  loop->setHandler([&](const Message& m) {
    if (m.id == MsgClose) loop->quit(0);
    if (m.id == MsgSetFocus || m.id == MsgKillFocus) return;  // the driver's own
    got.push_back(m);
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
  quit.type = SDL_QUIT;
  push(quit);
  loop->run();
  std::vector<Message> want = {
      {MsgKeyDown, 0x0D, 0},
      {MsgKeyUp, 0x0D, 0},
      {MsgCommand, 102, 0},
      {MsgPointerDown, 0, pointLParam(120, 80)},
      {MsgPointerMove, 0, pointLParam(180, 160)},
      {MsgPointerUp, 0, pointLParam(180, 160)},
      {MsgPointerDown, 0, pointLParam(50, 100)},
      {MsgPointerMove, 0, pointLParam(50, 101)},
      {MsgPointerUp, 0, pointLParam(50, 101)},
      {MsgClose, 0, 0},
  };
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].id, want[i].id) << i;
    EXPECT_EQ(got[i].wParam, want[i].wParam) << i;
    EXPECT_EQ(got[i].lParam, want[i].lParam) << i;
  }
}

}  // namespace
}  // namespace kiv
