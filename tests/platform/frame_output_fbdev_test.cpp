// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/fbdev_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace kiv {
namespace {

// Opens the framebuffer output on an ordinary file and on a path that does not exist, and expects
// each refusal to carry its own reason. The file holds 480 * 640 * 2 = 614400 bytes, so it is not
// refused for being empty.
TEST(FbdevOutput, RefusesWhatIsNotAFramebuffer) {
  char name[] = "/tmp/kiv-fb-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  std::string frame(480 * 640 * 2, '\0');
  ASSERT_EQ(write(fd, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  close(fd);

  int width = 0, height = 0;
  FbdevOutput file(name);
  EXPECT_FALSE(file.open(width, height));
  EXPECT_NE(file.error().find("not a framebuffer"), std::string::npos) << file.error();
  unlink(name);

  FbdevOutput missing("/nonexistent/fb0");
  EXPECT_FALSE(missing.open(width, height));
  EXPECT_NE(missing.error().find("No such file"), std::string::npos) << missing.error();
  // Nothing is open, so presenting is harmless.
  const uint16_t pixels[1] = {};
  // Follows a failed open on purpose.
  missing.present(pixels, 1, 1);
}

}  // namespace
}  // namespace kiv
