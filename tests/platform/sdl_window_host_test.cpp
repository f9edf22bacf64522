// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/sdl_window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/sdl_window_output.h"
#include "platform/sdl_fixture.h"

namespace kiv {
namespace {

TEST(SdlWindowHost, MetricsAreThePanelDividedByTheUiScale) {
  struct Case {
    int width, height, scale;
    int wantScale, wantWidth, wantHeight;
    int dpi = 0;  // --dpi; the offscreen driver reports none
  } cases[] = {
      {480, 640, 0, 2, 240, 320},  // auto: wider than 320
      {240, 320, 0, 1, 240, 320},
      {320, 240, 0, 1, 320, 240},
      {720, 1440, 0, 2, 360, 720},  // a phone panel
      {480, 640, 1, 1, 480, 640},   // asked for
      {240, 320, 2, 2, 120, 160},
      {720, 1440, 0, 3, 240, 480, 283},  // a 5.7-inch phone, as the user says
      {480, 320, 0, 1, 480, 320, 165},   // a 3.5-inch panel holds no more than scale 1
      {720, 1440, 4, 4, 180, 360, 283},  // asked for over the density
  };
  auto sdl = test::offscreenSdl();
  ASSERT_TRUE(sdl->videoReady()) << sdl->error();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SdlWindowHost host(*sdl, SdlWindowOptions{c.width, c.height, c.scale, false, c.dpi});
    // The same before and after the window exists: start-up reads them first.
    for (int created = 0; created < 2; ++created) {
      EXPECT_EQ(host.uiScale(), c.wantScale);
      EXPECT_EQ(host.screenMetrics().width, c.wantWidth);
      EXPECT_EQ(host.screenMetrics().height, c.wantHeight);
      ASSERT_TRUE(host.create("KIV")) << host.error();
    }
    EXPECT_EQ(host.panelWidth(), c.width);
    EXPECT_EQ(host.panelHeight(), c.height);
  }
}

TEST(SdlWindowHost, StartsHiddenAndDisabledAndStaysAWindowUnlessFullScreenWasAsked) {
  auto sdl = test::offscreenSdl();
  SdlWindowHost host(*sdl, SdlWindowOptions{});
  ASSERT_TRUE(host.create("KIV")) << host.error();
  SDL_Window* window = host.sdlWindow();
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  EXPECT_FALSE(host.inputEnabled());
  EXPECT_STREQ(SDL_GetWindowTitle(window), "KIV");
  host.show();
  host.enable();
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  EXPECT_TRUE(host.inputEnabled());
  host.setFullScreenChrome(true);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
  host.setBusyCursor(true);
  host.setBusyCursor(false);
}

TEST(SdlWindowHost, FullScreenTakesTheDesktopsSize) {
  auto sdl = test::offscreenSdl();
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  SdlWindowHost host(*sdl, SdlWindowOptions{240, 320, 1, true});
  ASSERT_TRUE(host.create("KIV")) << host.error();
  EXPECT_TRUE(SDL_GetWindowFlags(host.sdlWindow()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_EQ(host.screenMetrics().width, desktop.w);
  EXPECT_EQ(host.screenMetrics().height, desktop.h);
  host.setFullScreenChrome(false);
  EXPECT_FALSE(SDL_GetWindowFlags(host.sdlWindow()) & SDL_WINDOW_FULLSCREEN);
}

TEST(SdlWindowHost, MessageBoxTextAlsoGoesToStderr) {
  auto sdl = test::offscreenSdl();
  SdlWindowHost host(*sdl, SdlWindowOptions{});
  ASSERT_TRUE(host.create("KIV"));
  testing::internal::CaptureStderr();
  host.messageBox("KIV", "Cannot open the display");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "KIV: Cannot open the display\n");
}

// Events as the desktop would queue them, through SDL's own filter path.
void pushKey(uint32_t type, SDL_Scancode code, uint8_t repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  SDL_PushEvent(&e);
}

void pushPointer(uint32_t type, uint32_t which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  } else if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
  }
  SDL_PushEvent(&e);
}

void pushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

// What reaches the program: focus changes and input; empty for the rest.
std::string describe(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return "focus gained";
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return "focus lost";
      return {};
    case SDL_KEYDOWN:
      return std::string(e.key.repeat ? "repeat " : "down ") +
             SDL_GetScancodeName(e.key.keysym.scancode);
    case SDL_KEYUP: return std::string("up ") + SDL_GetScancodeName(e.key.keysym.scancode);
    case SDL_MOUSEBUTTONDOWN: return "press";
    case SDL_MOUSEBUTTONUP: return "release";
    case SDL_MOUSEMOTION: return "move";
    case SDL_FINGERDOWN: return "finger down";
    case SDL_FINGERUP: return "finger up";
    case SDL_FINGERMOTION: return "finger move";
    default: return {};
  }
}

std::vector<std::string> drain() {
  std::vector<std::string> seen;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (std::string what = describe(e); !what.empty()) seen.push_back(what);
  return seen;
}

using Seen = std::vector<std::string>;

// The offscreen driver ignores a minimise, as a bare X server does.
struct FrontWindow {
  std::unique_ptr<SdlSession> sdl = test::offscreenSdl();
  SdlWindowHost host{*sdl, SdlWindowOptions{}};
  FrontWindow() {
    EXPECT_TRUE(host.create("KIV")) << host.error();
    host.show();
    host.enable();
    pushFocus(true);
    drain();
  }
};

TEST(SdlWindowHost, AnIgnoredMinimiseStillLeavesAndTheNextKeyBringsTheWindowBack) {
  FrontWindow w;
  w.host.minimise();
  EXPECT_FALSE(SDL_GetWindowFlags(w.host.sdlWindow()) & SDL_WINDOW_MINIMIZED);
  EXPECT_FALSE(w.host.isForeground());
  EXPECT_EQ(drain(), Seen{"focus lost"});
  w.host.minimise();                             // the program's own focus-loss step minimises again
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1);  // the end key still held
  pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
  pushPointer(SDL_MOUSEMOTION);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);  // brings it back, and only that
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, 1);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(drain(), (Seen{"focus gained", "down Up", "down Return"}));
}

TEST(SdlWindowHost, ATouchOrClickBringsTheWindowBackWithoutActing) {
  FrontWindow w;
  w.host.minimise();
  drain();
  // A touch comes as SDL's mouse copy, then as the finger.
  pushPointer(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID);
  pushPointer(SDL_FINGERDOWN);
  pushPointer(SDL_FINGERDOWN);  // a second finger of the same touch
  pushPointer(SDL_FINGERMOTION);
  pushPointer(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID);
  pushPointer(SDL_FINGERUP);
  pushPointer(SDL_MOUSEBUTTONDOWN);
  // No press came through before the touch ended; its release and moves
  // reach the input layer, which knows no press for them.
  EXPECT_EQ(drain(), (Seen{"focus gained", "finger move", "release", "finger up", "press"}));

  pushPointer(SDL_MOUSEBUTTONUP);
  w.host.minimise();
  EXPECT_EQ(drain(), (Seen{"release", "focus lost"}));
  pushPointer(SDL_MOUSEBUTTONDOWN);
  pushPointer(SDL_MOUSEMOTION);
  pushPointer(SDL_MOUSEBUTTONUP);
  pushPointer(SDL_MOUSEBUTTONDOWN);
  EXPECT_EQ(drain(), (Seen{"focus gained", "move", "release", "press"}));
}

TEST(SdlWindowHost, ARaiseBringsBackAWindowTheDesktopLeftInFront) {
  FrontWindow w;
  w.host.minimise();
  EXPECT_EQ(drain(), Seen{"focus lost"});
  w.host.bringToForeground();  // a second start
  w.host.bringToForeground();
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  EXPECT_EQ(drain(), (Seen{"focus gained", "down Up"}));
}

TEST(SdlWindowHost, APressBeforeTheProgramSawTheLossSettlesOnOneFocusGain) {
  FrontWindow w;
  w.host.minimise();
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_DOWN);
  // The program answers each focus loss by minimising and each gain by
  // raising; neither may bring back the event before it.
  Seen seen;
  SDL_Event e;
  while (seen.size() < 10 && SDL_PollEvent(&e)) {
    std::string what = describe(e);
    if (what.empty()) continue;
    seen.push_back(what);
    if (what == "focus lost") w.host.minimise();
    if (what == "focus gained") w.host.bringToForeground();
  }
  EXPECT_EQ(seen, Seen{"focus gained"});
  // And the other way round: the loss is the last word.
  w.host.minimise();
  EXPECT_EQ(drain(), Seen{"focus lost"});
}

TEST(SdlWindowHost, WhereTheDesktopAnswersItsFocusEventsAreTheOnlyOnes) {
  FrontWindow w;
  pushFocus(false);  // the user went to another program
  EXPECT_EQ(drain(), Seen{"focus lost"});
  w.host.minimise();  // the program's focus-loss step
  EXPECT_EQ(drain(), Seen{});
  pushFocus(true);  // restored by the window manager
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  EXPECT_EQ(drain(), (Seen{"focus gained", "down Up"}));
}

TEST(SdlWindowOutput, PresentsTheWholeFrameAtThePanelSize) {
  auto sdl = test::offscreenSdl();
  SdlWindowHost host(*sdl, SdlWindowOptions{4, 2, 1, false});
  SdlWindowOutput output(host);
  int width = 0, height = 0;
  EXPECT_FALSE(output.open(width, height));  // no window yet
  ASSERT_TRUE(host.create("KIV"));
  ASSERT_TRUE(output.open(width, height)) << output.error();
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  const uint16_t frame[8] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x1234, 0x8410, 0xFFE0};
  output.present(frame, 4, 2);
  uint16_t shown[8] = {};
  SDL_Renderer* renderer = SDL_GetRenderer(host.sdlWindow());
  ASSERT_NE(renderer, nullptr);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, shown, 8), 0)
      << SDL_GetError();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(shown[i], frame[i]) << i;
  // Suspended, the screen keeps its last picture.
  output.suspend();
  const uint16_t black[8] = {};
  output.present(black, 4, 2);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, shown, 8), 0);
  EXPECT_EQ(shown[0], 0xF800);
  output.resume();
  output.present(black, 4, 2);
  ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB565, shown, 8), 0);
  EXPECT_EQ(shown[0], 0);
  output.close();
}

}  // namespace
}  // namespace kiv
