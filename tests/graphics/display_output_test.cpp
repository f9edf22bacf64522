// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/display_output.h"

#include <gtest/gtest.h>

#include "graphics/display_output_fakes.h"

namespace kiv {
namespace {

using Calls = std::vector<std::string>;

// Each row gives a model, which outputs work, and the method that must be chosen. A listed model
// prefers the framebuffer, others the window, and either falls back to the other when its first
// choice fails, as the last row does.
TEST(OpenDisplay, TheDeviceTableChoosesTheFramebufferFirst) {
  struct Case {
    const char* model;
    bool windowWorks, framebufferWorks;
    int wantMethod;
  } cases[] = {
      {"Kaiser KAIS130", true, true, MethodFramebuffer},  // although the window works
      {"Palm Treo 800w", true, true, MethodFramebuffer},
      {"Palm Treo 800", true, true, MethodWindow},  // shorter than the table's name
      {"Raspberry Pi 4 Model B Rev 1.4", true, true, MethodWindow},
      {"Raspberry Pi 4 Model B Rev 1.4", false, true, MethodFramebuffer},  // falls back
      {"Kaiser", true, false, MethodWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    test::MetricsWindow window(240, 320);
    // The two outputs differ in size, so physWidth shows whose dimensions the display took over.
    test::FakeOutput sdl(480, 640, c.windowWorks), fb(240, 320, c.framebufferWorks);
    Display display;
    int method = MethodWindow;
    std::string reason;
    ASSERT_TRUE(
        openDisplay(display, window, {&sdl, &fb}, method, c.model, OutputChoice::Automatic, reason));
    EXPECT_EQ(method, c.wantMethod);
    FrameOutput* chosen = c.wantMethod == MethodWindow ? static_cast<FrameOutput*>(&sdl) : &fb;
    EXPECT_EQ(display.output, chosen);
    EXPECT_EQ(display.physWidth, c.wantMethod == MethodWindow ? 480 : 240);
    // One element per panel pixel: 307200 for the window, 76800 for the framebuffer.
    EXPECT_EQ(display.backBuffer.size(), static_cast<size_t>(display.physWidth * display.physHeight));
    // Success leaves no reason behind, even in the row where the window failed before the
    // framebuffer took over.
    EXPECT_TRUE(reason.empty());
  }
}

TEST(OpenDisplay, NoWorkingOutputIsError100WithTheReasons) {
  test::MetricsWindow window(240, 320);
  test::FakeOutput sdl(480, 640, false, "no window");
  Display display;
  int method = MethodWindow;
  std::string reason;
  // A null framebuffer counts as not available, while the window contributes its own error text;
  // the reason names both.
  EXPECT_FALSE(
      openDisplay(display, window, {&sdl, nullptr}, method, "", OutputChoice::Automatic, reason));
  EXPECT_EQ(display.lastError, 100);
  EXPECT_EQ(display.output, nullptr);
  EXPECT_EQ(reason, "no display output (window: no window; framebuffer: not available)");

  // Asked for one way, the other is not tried.
  test::FakeOutput fb(240, 320);
  // Cleared so that the 100 below must come from the second call, not be left over from the first.
  display.lastError = 0;
  EXPECT_FALSE(openDisplay(display, window, {&sdl, &fb}, method, "", OutputChoice::Window, reason));
  EXPECT_EQ(display.lastError, 100);
  EXPECT_TRUE(fb.calls.empty());
  // The same display opens after two failures, and with Framebuffer chosen the broken window does
  // not stand in the way.
  ASSERT_TRUE(
      openDisplay(display, window, {&sdl, &fb}, method, "Kaiser", OutputChoice::Framebuffer, reason));
  EXPECT_EQ(method, MethodFramebuffer);
}

TEST(OpenDisplay, NoBackBufferIsError102AndTheOutputIsClosedAgain) {
  test::MetricsWindow window(240, 320);
  // This output opens successfully but reports no pixels, so the failure comes later, at the back
  // buffer, and gets its own code.
  test::FakeOutput empty(0, 0);
  Display display;
  int method = MethodWindow;
  std::string reason;
  EXPECT_FALSE(
      openDisplay(display, window, {&empty, nullptr}, method, "", OutputChoice::Automatic, reason));
  EXPECT_EQ(display.lastError, 102);
  EXPECT_EQ(display.output, nullptr);
  // Having been opened, the output must be closed again before openDisplay gives up, because the
  // display keeps no pointer through which to close it later.
  EXPECT_EQ(empty.calls, (Calls{"open", "close"}));
  EXPECT_FALSE(reason.empty());
}

// The orientation comes from the window, not the output: the panel stays 240 by 320 while the view
// becomes 320 by 240.
TEST(OpenDisplay, ViewFollowsTheDisplayOrientation) {
  test::MetricsWindow window(240, 320, Rotation::Left);
  test::FakeOutput sdl(240, 320);
  Display display;
  int method = MethodWindow;
  std::string reason;
  ASSERT_TRUE(
      openDisplay(display, window, {&sdl, nullptr}, method, "", OutputChoice::Automatic, reason));
  EXPECT_EQ(display.rotation, Rotation::Left);
  EXPECT_EQ(display.viewWidth, 320);
  EXPECT_EQ(display.viewHeight, 240);
}

TEST(DisplayOutput, SuspendResumeAndCloseReachTheOutput) {
  test::MetricsWindow window(240, 320);
  test::FakeOutput sdl(240, 320);
  Display display;
  int method = MethodWindow;
  std::string reason;
  ASSERT_TRUE(
      openDisplay(display, window, {&sdl, nullptr}, method, "", OutputChoice::Automatic, reason));
  suspendOutput(display);
  EXPECT_TRUE(display.suspended);
  resumeOutput(display);
  EXPECT_FALSE(display.suspended);
  closeDisplay(display);
  // The exact list also shows that neither opening nor resuming presents a frame.
  EXPECT_EQ(sdl.calls, (Calls{"open", "suspend", "resume", "close"}));
  EXPECT_EQ(display.output, nullptr);
  EXPECT_TRUE(display.backBuffer.empty());
  closeDisplay(display);  // twice is harmless
}

TEST(DisplayOutput, OutputChoiceWords) {
  // Starts at a value that neither accepted word gives, so each success has to change it.
  OutputChoice choice = OutputChoice::Automatic;
  EXPECT_TRUE(parseOutputChoice("sdl", choice));
  EXPECT_EQ(choice, OutputChoice::Window);
  EXPECT_TRUE(parseOutputChoice("fbdev", choice));
  EXPECT_EQ(choice, OutputChoice::Framebuffer);
  // Words must match in case, and a refused word leaves the choice as it was: Framebuffer from
  // "fbdev" is still there at the end.
  EXPECT_FALSE(parseOutputChoice("SDL", choice));
  EXPECT_FALSE(parseOutputChoice("", choice));
  EXPECT_EQ(choice, OutputChoice::Framebuffer);
}

}  // namespace
}  // namespace kiv
