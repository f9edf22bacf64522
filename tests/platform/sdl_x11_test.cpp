// SPDX-License-Identifier: GPL-3.0-or-later
// The real window on a real X server: colour bars through the RGB565
// texture, and input typed and clicked by xdotool. Runs only when
// KIV_X11_DISPLAY names a display (tests/e2e/sdl_window.sh starts one).
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>

#include "platform/linux/sdl_message_loop.h"
#include "platform/linux/sdl_session.h"
#include "platform/linux/sdl_window_host.h"
#include "platform/linux/sdl_window_output.h"
#include "support/temp_dir.h"
// Last: Xlib's macros (None, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kiv {
namespace {

constexpr uint16_t Bars[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};  // red, green, blue, white

// The whole X screen as RGB565, through a screenshot.
struct Screen {
  std::vector<uint8_t> rgb;
  int width = 0;
  uint16_t at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    if (i + 2 >= rgb.size()) return 0;
    return static_cast<uint16_t>((rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | rgb[i + 2] >> 3);
  }
};

bool readScreen(const std::string& path, Screen& screen) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  screen.rgb.resize(PNG_IMAGE_SIZE(image));
  screen.width = static_cast<int>(image.width);
  return png_image_finish_read(&image, nullptr, screen.rgb.data(), 0, nullptr) != 0;
}

// Null when the test is not to run here.
const char* useX11() {
  const char* display = std::getenv("KIV_X11_DISPLAY");
  if (!display) return nullptr;
  setenv("DISPLAY", display, 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  return display;
}

TEST(SdlOnX11, ShowsTheFrameAndDeliversRealKeysAndClicks) {
  if (!useX11()) GTEST_SKIP() << "no X display given";
  test::TempDir dir;
  std::string title = "KIV e2e " + std::to_string(getpid());

  SdlSession sdl;
  ASSERT_TRUE(sdl.videoReady()) << sdl.error();
  SdlWindowHost window(sdl, SdlWindowOptions{240, 320, 1, false});
  ASSERT_TRUE(window.create(title)) << window.error();
  SdlWindowOutput output(window);
  int width = 0, height = 0;
  ASSERT_TRUE(output.open(width, height)) << output.error();
  ASSERT_EQ(width, 240);
  ASSERT_EQ(height, 320);
  std::vector<uint16_t> frame(240 * 320);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 240; ++x) frame[y * 240 + x] = Bars[x / 60];
  window.show();
  window.enable();

  SdlMessageLoop loop(sdl, window);
  std::vector<Event> got;
  std::string shot = dir / "shot.png";
  loop.setHandler([&](const Event& e) {
    const TimerEvent* tick = std::get_if<TimerEvent>(&e);
    if (tick && tick->id == 1) {
      loop.killTimer(1);
      output.present(frame.data(), 240, 320);
      // Give the server a moment to draw, take the picture, then type and
      // click into the window.
      std::string commands = "sleep 0.3; import -window root '" + shot + "'; " +
                             "id=$(xdotool search --sync --name '^" + title + "$' | head -1); " +
                             "xdotool windowfocus --sync $id key F3 key ctrl+q; " +
                             "xdotool mousemove --sync --window $id 20 30 click 1";
      EXPECT_EQ(std::system(commands.c_str()), 0);
    } else if (tick) {
      loop.quit(1);  // gave up waiting
    } else if (const PointerEvent* pointer = std::get_if<PointerEvent>(&e)) {
      // The server's times, which the comparison below leaves out.
      EXPECT_TRUE(pointer->timeMs);
      PointerEvent untimed{pointer->phase, pointer->x, pointer->y};
      got.push_back(untimed);
      if (untimed == PointerEvent{PointerPhase::Up, 20, 30}) loop.quit(0);
    } else if (std::holds_alternative<KeyEvent>(e)) {
      got.push_back(e);
    }
  });
  loop.setTimer(1, 500);
  loop.setTimer(2, 20000);
  EXPECT_EQ(loop.run(), 0);

  // F3, then Ctrl+Q: both the talk key.
  std::vector<Event> want = {KeyEvent{Key::Talk, true},
                             KeyEvent{Key::Talk, false},
                             KeyEvent{Key::Talk, true},
                             KeyEvent{Key::Talk, false},
                             PointerEvent{PointerPhase::Down, 20, 30},
                             PointerEvent{PointerPhase::Up, 20, 30}};
  ASSERT_EQ(got, want);

  Screen screen;
  ASSERT_TRUE(readScreen(shot, screen)) << shot;
  int left = 0, top = 0;
  SDL_GetWindowPosition(window.sdlWindow(), &left, &top);
  // The server's 24-bit pixels, taken back to RGB565, are the bars exactly.
  for (int bar = 0; bar < 4; ++bar)
    EXPECT_EQ(screen.at(left + bar * 60 + 30, top + 160), Bars[bar]) << "bar " << bar;
}

// A window manager shows itself by its check window (EWMH); one that died
// leaves the root naming a window that is gone.
TEST(SdlOnX11, MinimisingIsOfferedOnlyWhileAWindowManagerRuns) {
  if (!useX11()) GTEST_SKIP() << "no X display given";
  SdlSession sdl;
  ASSERT_TRUE(sdl.videoReady()) << sdl.error();
  SdlWindowHost window(sdl, SdlWindowOptions{240, 320, 1, false});
  ASSERT_TRUE(window.create("KIV")) << window.error();
  EXPECT_FALSE(window.canMinimise()) << "a bare X server";

  Display* x = XOpenDisplay(nullptr);
  ASSERT_TRUE(x);
  Window root = DefaultRootWindow(x);
  Window check = XCreateSimpleWindow(x, root, 0, 0, 1, 1, 0, 0, 0);
  Atom atom = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  auto name = [&](Window on, Window named) {
    XChangeProperty(x, on, atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&named), 1);
  };
  name(root, check);
  XSync(x, False);
  EXPECT_FALSE(window.canMinimise()) << "a check window that does not name itself";
  name(check, check);
  XSync(x, False);
  EXPECT_TRUE(window.canMinimise());
  XDestroyWindow(x, check);
  XSync(x, False);
  EXPECT_FALSE(window.canMinimise()) << "the manager's check window is gone";
  XDeleteProperty(x, root, atom);
  XCloseDisplay(x);
}

TEST(SdlOnX11, FullScreenCoversTheWholeScreenWithoutAWindowManager) {
  if (!useX11()) GTEST_SKIP() << "no X display given";
  test::TempDir dir;
  SdlSession sdl;
  ASSERT_TRUE(sdl.videoReady()) << sdl.error();
  SdlWindowHost window(sdl, SdlWindowOptions{240, 320, 0, true});
  ASSERT_TRUE(window.create("KIV")) << window.error();
  // The script's server is 480 x 640.
  EXPECT_EQ(window.screenMetrics().width, 240);
  EXPECT_EQ(window.screenMetrics().height, 320);
  SdlWindowOutput output(window);
  int width = 0, height = 0;
  ASSERT_TRUE(output.open(width, height)) << output.error();
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 640);
  std::vector<uint16_t> frame(480 * 640);
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 480; ++x) frame[y * 480 + x] = Bars[(y / 320) * 2 + x / 240];
  window.show();
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    output.present(frame.data(), 480, 640);
    SDL_Delay(20);
  }
  std::string shot = dir / "shot.png";
  ASSERT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
  Screen screen;
  ASSERT_TRUE(readScreen(shot, screen));
  EXPECT_EQ(screen.at(0, 0), Bars[0]);
  EXPECT_EQ(screen.at(479, 0), Bars[1]);
  EXPECT_EQ(screen.at(0, 639), Bars[2]);
  EXPECT_EQ(screen.at(479, 639), Bars[3]);
}

}  // namespace
}  // namespace kiv
