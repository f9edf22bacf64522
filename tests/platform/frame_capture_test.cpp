// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/frame_capture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace kiv {
namespace {

namespace fs = std::filesystem;

// Feeds RGB565 frames to a headless output and checks the PNG it saves by reading it back through
// libpng. A frame has to be presented between open and writePng, or there is nothing to write.
// Each test works in its own folder, removed when the test ends, even after a failed assertion.
struct TempDir {
  fs::path path;
  TempDir() {
    char name[] = "/tmp/kiv-frame-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Reads an 8-bit RGB PNG back as RGB565.
bool readPng565(const fs::path& path, std::vector<uint16_t>& out, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: 3 bytes a pixel,
  // so 18 for a 3 by 2 image.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  out.clear();
  // Keeps the top 5, 6 and 5 bits: red 255 becomes 31, and 31 << 11 is 0xF800.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    out.push_back(static_cast<uint16_t>((rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | rgb[i + 2] >> 3));
  return true;
}

TEST(FrameCapture, WritesTheLastFrameAsAPngThatReadsBackExactly) {
  TempDir dir;
  FrameCapture capture(3, 2);
  int width = 0, height = 0;
  ASSERT_TRUE(capture.open(width, height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  const uint16_t first[6] = {};
  // The pure colours would show swapped channels; 0x0841 (red 1, green 2, blue 1) would show lost
  // low bits.
  const uint16_t last[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0841, 0x7BEF};
  capture.present(first, 3, 2);
  capture.present(last, 3, 2);
  EXPECT_EQ(capture.presentCount(), 2);

  fs::path file = dir.path / "snap.png";
  ASSERT_TRUE(capture.writePng(file)) << capture.error();
  std::vector<uint16_t> back;
  ASSERT_TRUE(readPng565(file, back, width, height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(back, std::vector<uint16_t>(last, last + 6));
  EXPECT_FALSE(fs::exists(dir.path / "snap.png.part"));
}

TEST(FrameCapture, NoFrameAndUnwritablePathsFailAndTouchNothing) {
  TempDir dir;
  FrameCapture capture(2, 2);
  int width, height;
  ASSERT_TRUE(capture.open(width, height));
  EXPECT_FALSE(capture.writePng(dir.path / "none.png"));
  EXPECT_EQ(capture.error(), "no frame has been presented");
  EXPECT_FALSE(fs::exists(dir.path / "none.png"));

  // Suspended output keeps nothing; a frame of the wrong size is not one.
  const uint16_t frame[4] = {1, 2, 3, 4};
  capture.suspend();
  capture.present(frame, 2, 2);
  capture.resume();
  // Four pixels again, so a check of the pixel count alone would let this shape through.
  capture.present(frame, 1, 4);
  EXPECT_FALSE(capture.hasFrame());

  // With a frame now held, the missing folder is what makes the write fail.
  capture.present(frame, 2, 2);
  EXPECT_FALSE(capture.writePng(dir.path / "missing" / "snap.png"));
  EXPECT_NE(capture.error().find("cannot write"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dir.path));
}

}  // namespace
}  // namespace kiv
