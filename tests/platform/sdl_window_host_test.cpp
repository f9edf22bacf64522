#include "platform/linux/sdl_window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/linux/sdl_window_output.h"
#include "platform/sdl_fixture.h"

namespace kiv {
namespace {

TEST(SdlWindowHost, MetricsAreThePanelDividedByTheUiScale) {
  struct Case {
    int width, height, scale;
    int wantScale, wantWidth, wantHeight;
  } cases[] = {
      {480, 640, 0, 2, 240, 320},   // auto: wider than 320
      {240, 320, 0, 1, 240, 320},
      {320, 240, 0, 1, 320, 240},
      {720, 1440, 0, 2, 360, 720},  // a phone panel
      {480, 640, 1, 1, 480, 640},   // asked for
      {240, 320, 2, 2, 120, 160},
  };
  auto sdl = test::offscreenSdl();
  ASSERT_TRUE(sdl->videoReady()) << sdl->error();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SdlWindowHost host(*sdl, SdlWindowOptions{c.width, c.height, c.scale, false});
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
  EXPECT_EQ(host.displayOrientation(), 0);  // the driver knows none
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
