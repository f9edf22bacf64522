// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sdl_input.h"

#include <gtest/gtest.h>
// After the test framework: X11's macros would reach into it.
#include <SDL_syswm.h>

namespace kiv {
namespace {

// Every field not set here stays zero, so a test sees only the key, modifier and repeat it asked
// for. The scancode depends on the key alone, which gives a key down and its key up the same one
// whatever the modifiers. For SDLK_a, 0x61, it is 98; the added 1 keeps it off 0, SDL's unknown
// scancode.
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

// A 480 x 640 panel at scale 2 with input enabled, so expected pointer positions are panel pixels
// halved. Tests that need a disabled window or set clocks change a copy.
constexpr InputSpace Enabled{480, 640, 2, true};

// Each row gets an SdlInput of its own, so a key left held by one row cannot affect the next. An
// empty want means that neither the press nor the release may produce an event.
TEST(SdlInput, KeysBecomeTheKeysTheProgramUses) {
  using enum Key;
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    std::optional<Key> want;
  } cases[] = {
      {SDLK_BACKSPACE, 0, Backspace},
      {SDLK_LEFT, 0, Left},
      {SDLK_UP, 0, Up},
      {SDLK_RIGHT, 0, Right},
      {SDLK_DOWN, 0, Down},
      {SDLK_RETURN, 0, Return},
      {SDLK_KP_ENTER, 0, Return},
      {SDLK_F1, 0, F1},
      {SDLK_F2, 0, F2},
      {SDLK_F3, 0, Talk},
      {SDLK_q, KMOD_LCTRL, Talk},
      {SDLK_q, 0, {}},
      {SDLK_F4, 0, End},
      {SDLK_ESCAPE, 0, End},
      {SDLK_VOLUMEUP, 0, VolumeUp},
      {SDLK_F6, 0, VolumeUp},
      {SDLK_PLUS, 0, VolumeUp},
      {SDLK_KP_PLUS, 0, VolumeUp},
      {SDLK_EQUALS, KMOD_LSHIFT, VolumeUp},
      {SDLK_EQUALS, 0, {}},
      {SDLK_VOLUMEDOWN, 0, VolumeDown},
      {SDLK_F7, 0, VolumeDown},
      {SDLK_MINUS, 0, VolumeDown},
      {SDLK_KP_MINUS, 0, VolumeDown},
      {SDLK_LGUI, 0, System2},
      {SDLK_RGUI, 0, System2},
      {SDLK_F12, 0, App3},
      {SDLK_a, 0, {}},
  };
  for (const Case& c : cases) {
    SdlInput input;
    std::optional<Event> down = input.translate(keyEvent(SDL_KEYDOWN, c.key, c.mod), Enabled);
    // The release goes in without the modifier, as when Ctrl is let go before Q. Looked up afresh,
    // a plain q maps to nothing, so the release must be answered from what the press became, or
    // Talk would stay down.
    std::optional<Event> up = input.translate(keyEvent(SDL_KEYUP, c.key), Enabled);
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    if (!c.want) {
      EXPECT_FALSE(down);
      EXPECT_FALSE(up);
      continue;
    }
    // Stops the test before the dereferences below if either event is empty.
    ASSERT_TRUE(down && up);
    EXPECT_EQ(*down, Event(KeyEvent{*c.want, true}));
    // The key up matches its key down although the modifier is gone.
    EXPECT_EQ(*up, Event(KeyEvent{*c.want, false}));
  }
}

TEST(SdlInput, RepeatsAreFurtherKeyDownsAndMediaKeysAreCommandsOnce) {
  SdlInput input;
  // One first press and two auto-repeats; all three must give the same key down, with nothing to
  // tell a repeat apart.
  for (uint8_t repeat : {0, 1, 1}) {
    std::optional<Event> e = input.translate(keyEvent(SDL_KEYDOWN, SDLK_RIGHT, 0, repeat), Enabled);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, Event(KeyEvent{Key::Right, true}));
  }
  struct Case {
    SDL_Keycode key;
    Command command;
  } media[] = {{SDLK_AUDIOPLAY, Command::RemotePlayPause},
               {SDLK_AUDIONEXT, Command::RemoteNext},
               {SDLK_AUDIOPREV, Command::RemotePrevious}};
  // Unlike ordinary keys, a media key acts on its first press alone. Its repeat and its release
  // give nothing, so holding "next" sends one RemoteNext and not a stream of them.
  for (const Case& c : media) {
    std::optional<Event> e = input.translate(keyEvent(SDL_KEYDOWN, c.key), Enabled);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e, Event(CommandEvent{c.command, 0}));
    EXPECT_FALSE(input.translate(keyEvent(SDL_KEYDOWN, c.key, 0, 1), Enabled));
    EXPECT_FALSE(input.translate(keyEvent(SDL_KEYUP, c.key), Enabled));
  }
}

// Being disabled blocks keys and touches, but focus changes must still pass in both directions.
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
  // The same loss translated a second time yields the event again: repeated focus events are not
  // merged at this level.
  EXPECT_EQ(*input.translate(focus, disabled), Event(FocusEvent{false}));
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_EQ(*input.translate(focus, disabled), Event(FocusEvent{true}));
}

TEST(SdlInput, TypedTextArrivesAsTextOnceTheWindowIsEnabled) {
  SdlInput input;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The bytes are UTF-8 with two-byte characters around a plain t, which shows that text passes
  // through unchanged. SDL_strlcpy keeps the copy terminated within the event's fixed array.
  SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof text.text.text);
  ASSERT_TRUE(input.translate(text, Enabled));
  EXPECT_EQ(*input.translate(text, Enabled), Event(TextEvent{"\xC3\xA9t\xC3\xA9"}));
  InputSpace disabled = Enabled;
  disabled.enabled = false;
  EXPECT_FALSE(input.translate(text, disabled));
  // A terminator in first place makes the text empty, and empty text gives no event even in an
  // enabled window.
  text.text.text[0] = 0;
  EXPECT_FALSE(input.translate(text, Enabled));
}

// SDL follows the close of its last window with an SDL_QUIT. The window close therefore swallows
// the next quit, but just one: the second quit here closes again.
TEST(SdlInput, WindowCloseFollowedBySdlQuitClosesOnce) {
  SdlInput input;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(*input.translate(close, Enabled), Event(CloseEvent{}));
  EXPECT_FALSE(input.translate(quit, Enabled));
  // A quit of its own (a signal) closes.
  EXPECT_EQ(*input.translate(quit, Enabled), Event(CloseEvent{}));
}

// Finger positions are fractions of the panel, so 1.0 across 480 pixels would land on pixel 480,
// one past the edge, without the limit to 479. While finger 1 is down it owns the pointer, and
// both finger 2 and the mouse are dropped.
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
  std::optional<Event> down = input.translate(finger(SDL_FINGERDOWN, 1, 1.0f, 0.0f), Enabled);
  ASSERT_TRUE(down);
  // The right edge stays inside the panel: 479 / 2.
  EXPECT_EQ(*down, Event(PointerEvent{PointerPhase::Down, 239, 0, 0}));
  EXPECT_FALSE(input.translate(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), Enabled));
  EXPECT_FALSE(input.translate(finger(SDL_FINGERMOTION, 2, 0.1f, 0.1f), Enabled));
  EXPECT_FALSE(input.translate(mouse, Enabled));
  // Half of 480 x 640 is 240, 320, which scale 2 turns into 120, 160.
  EXPECT_EQ(*input.translate(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), Enabled),
            Event(PointerEvent{PointerPhase::Up, 120, 160, 0}));
  // Finger 2 never became the pointer, so its release gives nothing even though finger 1 has
  // already gone.
  EXPECT_FALSE(input.translate(finger(SDL_FINGERUP, 2, 0.1f, 0.1f), Enabled));
  // The same mouse press that was refused above is accepted once the first finger is up.
  EXPECT_EQ(*input.translate(mouse, Enabled), Event(PointerEvent{PointerPhase::Down, 0, 0, 0}));
}

// The button may be let go over another window, where no release arrives. The focus loss therefore
// ends the press, and a release that does turn up later has nothing to match.
TEST(SdlInput, LosingTheFocusForgetsAHeldButton) {
  SdlInput input;
  SDL_Event down{}, up{}, lost{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Event press = PointerEvent{PointerPhase::Down, 0, 0, 0};
  ASSERT_EQ(*input.translate(down, Enabled), press);
  EXPECT_EQ(*input.translate(lost, Enabled), Event(FocusEvent{false}));
  EXPECT_FALSE(input.translate(up, Enabled));         // the release of a press already dropped
  EXPECT_EQ(*input.translate(down, Enabled), press);  // the next click counts
}

// SDL stamps an event when its pump reads it, late when the program was
// busy; the X server stamps it when it happened.
TEST(SdlInput, PointerEventsCarryTheTimeTheyHappenedOnTheProgramsClock) {
  InputSpace space = Enabled;
  space.tickNow = 50000;
  space.sdlNow = 1200;  // SDL's clock began 48800 ms after the program's
  // Builds the X event as SDL wraps it. The caller must keep the returned message alive, because
  // the SDL event holds only a pointer to it.
  auto xEvent = [](int type, uint32_t time) {
    SDL_SysWMmsg msg{};
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = type;
    msg.msg.x11.event.xbutton.time = time;
    return msg;
  };
  // The type and timestamp sit at the same place in every SDL event, so this serves for mouse and
  // finger events alike.
  auto sdlEvent = [](uint32_t type, uint32_t stamp) {
    SDL_Event e{};
    e.type = type;
    e.common.timestamp = stamp;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
  };
  auto timeOf = [](const std::optional<Event>& e) { return std::get<PointerEvent>(*e).timeMs; };
  // SDL's stamp is converted by its age: 1100 is 100 ms before sdlNow, giving 50000 - 100 = 49900,
  // and 1190 gives 49990. A server time replaces that only if it is believable on the program's
  // clock: 49850 is used, while 900000 and 50001 lie after tickNow and fall back to SDL's stamp.
  struct Case {
    const char* what;
    std::optional<uint32_t> serverTime;  // the X event SDL reported first
    uint32_t stamp;
    uint32_t want;
  } cases[] = {
      {"no server time: SDL's stamp", std::nullopt, 1100, 49900},
      {"the server's time", 49850, 1190, 49850},
      {"a server on another clock", 900000, 1190, 49990},
      {"a server time from the future", 50001, 1190, 49990},
  };
  for (const Case& c : cases) {
    SdlInput input;
    // Press and release each get their own X event first, so the server's time must be picked up
    // for both.
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      if (c.serverTime) {
        SDL_SysWMmsg msg =
            xEvent(type == SDL_MOUSEBUTTONDOWN ? ButtonPress : ButtonRelease, *c.serverTime);
        SDL_Event wm{};
        wm.type = SDL_SYSWMEVENT;
        wm.syswm.msg = &msg;
        // The system message yields no event itself; it only leaves its time for the button event
        // that follows.
        EXPECT_FALSE(input.translate(wm, space));
      }
      EXPECT_EQ(timeOf(input.translate(sdlEvent(type, c.stamp), space)), c.want) << c.what;
    }
  }
  SdlInput input;
  // A fresh input has no server time waiting, so the finger uses SDL's stamp: 50000 - (1200 -
  // 1000) = 49800.
  SDL_Event finger = sdlEvent(SDL_FINGERDOWN, 1000);
  EXPECT_EQ(timeOf(input.translate(finger, space)), 49800u);
}

}  // namespace
}  // namespace kiv
