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

namespace kiv {
namespace {

constexpr uint16_t Bars[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};  // red, green, blue, white

bool readRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  width = static_cast<int>(image.width);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST(SdlOnX11, ShowsTheFrameAndDeliversRealKeysAndClicks) {
  const char* display = std::getenv("KIV_X11_DISPLAY");
  if (!display) GTEST_SKIP() << "no X display given";
  setenv("DISPLAY", display, 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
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
  std::vector<Message> got;
  std::string shot = dir / "shot.png";
  loop.setHandler([&](const Message& m) {
    if (m.id == MsgTimer && m.wParam == 1) {
      loop.killTimer(1);
      output.present(frame.data(), 240, 320);
      // Give the server a moment to draw, take the picture, then type and
      // click into the window.
      std::string commands = "sleep 0.3; import -window root '" + shot + "'; " +
                             "id=$(xdotool search --sync --name '^" + title + "$' | head -1); " +
                             "xdotool windowfocus --sync $id key F3 key ctrl+q; " +
                             "xdotool mousemove --sync --window $id 20 30 click 1";
      EXPECT_EQ(std::system(commands.c_str()), 0);
    } else if (m.id == MsgTimer) {
      loop.quit(1);  // gave up waiting
    } else if (m.id == MsgKeyDown || m.id == MsgKeyUp || m.id == MsgPointerDown ||
               m.id == MsgPointerUp) {
      got.push_back(m);
      if (m.id == MsgPointerUp) loop.quit(0);
    }
  });
  loop.setTimer(1, 500);
  loop.setTimer(2, 20000);
  EXPECT_EQ(loop.run(), 0);

  std::vector<uint32_t> ids;
  for (const Message& m : got) ids.push_back(m.id);
  std::vector<uint32_t> wantIds = {MsgKeyDown, MsgKeyUp, MsgKeyDown, MsgKeyUp, MsgPointerDown,
                                   MsgPointerUp};
  ASSERT_EQ(ids, wantIds);
  EXPECT_EQ(got[0].wParam, 0x72u);  // F3
  EXPECT_EQ(got[2].wParam, 0x72u);  // Ctrl+Q
  EXPECT_EQ(pointX(got[4].lParam), 20);
  EXPECT_EQ(pointY(got[4].lParam), 30);

  std::vector<uint8_t> rgb;
  int rootWidth = 0;
  ASSERT_TRUE(readRgb(shot, rgb, rootWidth)) << shot;
  int left = 0, top = 0;
  SDL_GetWindowPosition(window.sdlWindow(), &left, &top);
  // The server's 24-bit pixels, taken back to RGB565, are the bars exactly.
  for (int bar = 0; bar < 4; ++bar) {
    size_t at = (static_cast<size_t>(top + 160) * rootWidth + left + bar * 60 + 30) * 3;
    ASSERT_LT(at + 2, rgb.size());
    uint16_t shown = static_cast<uint16_t>((rgb[at] >> 3) << 11 | (rgb[at + 1] >> 2) << 5 | rgb[at + 2] >> 3);
    EXPECT_EQ(shown, Bars[bar]) << "bar " << bar;
  }
}

}  // namespace
}  // namespace kiv
