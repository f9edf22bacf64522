#include "platform/linux/sdl_input.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

SDL_Event keyEvent(uint32_t type, SDL_Keycode key, uint16_t mod = 0, uint8_t repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  // SDL's keymap is empty without a video driver; any scancode unique to the
  // key will do.
  e.key.keysym.scancode = static_cast<SDL_Scancode>((key & 0xFF) + 1);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

constexpr InputSpace Enabled{480, 640, 2, true};

TEST(SdlInput, KeysBecomeTheVirtualKeysTheProgramUses) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    uint32_t vk;
  } cases[] = {
      {SDLK_LEFT, 0, 0x25},       {SDLK_UP, 0, 0x26},          {SDLK_RIGHT, 0, 0x27},
      {SDLK_DOWN, 0, 0x28},       {SDLK_RETURN, 0, 0x0D},      {SDLK_KP_ENTER, 0, 0x0D},
      {SDLK_F1, 0, 0x70},         {SDLK_F2, 0, 0x71},          {SDLK_F3, 0, 0x72},
      {SDLK_q, KMOD_LCTRL, 0x72}, {SDLK_q, 0, 0},              {SDLK_F4, 0, 0x73},
      {SDLK_ESCAPE, 0, 0x73},     {SDLK_VOLUMEUP, 0, 0x75},    {SDLK_F6, 0, 0x75},
      {SDLK_PLUS, 0, 0x75},       {SDLK_KP_PLUS, 0, 0x75},     {SDLK_EQUALS, KMOD_LSHIFT, 0x75},
      {SDLK_EQUALS, 0, 0},        {SDLK_VOLUMEDOWN, 0, 0x76},  {SDLK_F7, 0, 0x76},
      {SDLK_MINUS, 0, 0x76},      {SDLK_KP_MINUS, 0, 0x76},    {SDLK_LGUI, 0, 0x5C},
      {SDLK_RGUI, 0, 0x5C},       {SDLK_F12, 0, 0xC3},         {SDLK_a, 0, 0},
  };
  for (const Case& c : cases) {
    SdlInput input;
    std::optional<Message> down = input.translate(keyEvent(SDL_KEYDOWN, c.key, c.mod), Enabled);
    std::optional<Message> up = input.translate(keyEvent(SDL_KEYUP, c.key), Enabled);
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    if (!c.vk) {
      EXPECT_FALSE(down);
      EXPECT_FALSE(up);
      continue;
    }
    ASSERT_TRUE(down && up);
    EXPECT_EQ(down->id, MsgKeyDown);
    EXPECT_EQ(down->wParam, c.vk);
    // The key up matches its key down although the modifier is gone.
    EXPECT_EQ(up->id, MsgKeyUp);
    EXPECT_EQ(up->wParam, c.vk);
  }
}

TEST(SdlInput, RepeatsAreFurtherKeyDownsAndMediaKeysAreCommandsOnce) {
  SdlInput input;
  for (uint8_t repeat : {0, 1, 1}) {
    std::optional<Message> m = input.translate(keyEvent(SDL_KEYDOWN, SDLK_RIGHT, 0, repeat), Enabled);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, MsgKeyDown);
    EXPECT_EQ(m->wParam, 0x27u);
  }
  struct Case {
    SDL_Keycode key;
    uint32_t command;
  } media[] = {{SDLK_AUDIOPLAY, 101}, {SDLK_AUDIONEXT, 102}, {SDLK_AUDIOPREV, 103}};
  for (const Case& c : media) {
    std::optional<Message> m = input.translate(keyEvent(SDL_KEYDOWN, c.key), Enabled);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, MsgCommand);
    EXPECT_EQ(m->wParam, c.command);
    EXPECT_FALSE(input.translate(keyEvent(SDL_KEYDOWN, c.key, 0, 1), Enabled));
    EXPECT_FALSE(input.translate(keyEvent(SDL_KEYUP, c.key), Enabled));
  }
}

TEST(SdlInput, DisabledWindowGetsNoInputButStillCloseAndFocus) {
  SdlInput input;
  InputSpace disabled = Enabled;
  disabled.enabled = false;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  EXPECT_FALSE(input.translate(keyEvent(SDL_KEYDOWN, SDLK_RETURN), disabled));
  EXPECT_FALSE(input.translate(finger, disabled));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_TRUE(input.translate(focus, disabled));
  EXPECT_EQ(input.translate(focus, disabled)->id, MsgKillFocus);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(input.translate(focus, disabled)->id, MsgSetFocus);

  SDL_Event orientation{};
  orientation.type = SDL_DISPLAYEVENT;
  orientation.display.event = SDL_DISPLAYEVENT_ORIENTATION;
  std::optional<Message> change = input.translate(orientation, disabled);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->id, MsgSettingChange);
  EXPECT_EQ(change->wParam, 0x3002u);
}

TEST(SdlInput, WindowCloseFollowedBySdlQuitClosesOnce) {
  SdlInput input;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(input.translate(close, Enabled)->id, MsgClose);
  EXPECT_FALSE(input.translate(quit, Enabled));
  // A quit of its own (a signal) closes.
  EXPECT_EQ(input.translate(quit, Enabled)->id, MsgClose);
}

TEST(SdlInput, OnlyTheFirstFingerIsThePointerAndTheMouseWaitsForIt) {
  SdlInput input;
  auto finger = [](uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  };
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  std::optional<Message> down = input.translate(finger(SDL_FINGERDOWN, 1, 1.0f, 0.0f), Enabled);
  ASSERT_TRUE(down);
  // The right edge stays inside the panel: 479 / 2.
  EXPECT_EQ(pointX(down->lParam), 239);
  EXPECT_FALSE(input.translate(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), Enabled));
  EXPECT_FALSE(input.translate(finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), Enabled));
  EXPECT_FALSE(input.translate(mouse, Enabled));
  EXPECT_EQ(input.translate(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Enabled)->id, MsgPointerUp);
  EXPECT_FALSE(input.translate(finger(SDL_FINGERUP, 2, 0.1f, 0.1f), Enabled));
  EXPECT_EQ(input.translate(mouse, Enabled)->id, MsgPointerDown);
}

TEST(SdlInput, LosingTheFocusForgetsAHeldButton) {
  SdlInput input;
  SDL_Event down{}, up{}, lost{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(input.translate(down, Enabled)->id, MsgPointerDown);
  EXPECT_EQ(input.translate(lost, Enabled)->id, MsgKillFocus);
  EXPECT_FALSE(input.translate(up, Enabled));  // the release of a press already dropped
  EXPECT_EQ(input.translate(down, Enabled)->id, MsgPointerDown);  // the next click counts
}

}  // namespace
}  // namespace kiv
