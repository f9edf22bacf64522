// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels against a stored picture under tests/data/screens.
// KIV_UPDATE_GOLDEN=1 rewrites the picture from the pixels instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/image_load.h"
#include "platform/headless/frame_capture.h"

namespace kiv::test {

// Compares a frame with its stored PNG, or, when the environment variable is exactly "1", writes
// the PNG and returns without comparing, so such a run accepts whatever was drawn. A failed ASSERT
// leaves only this function; the caller carries on.
inline void expectGoldenPicture(const std::vector<uint16_t>& pixels, int width, int height,
                                const std::string& name, Display* display) {
  std::string path = std::string(KIV_TEST_DATA) + "/screens/" + name + ".png";
  const char* update = std::getenv("KIV_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    FrameCapture writer(width, height);
    int w = width, h = height;
    ASSERT_TRUE(writer.open(w, h));
    writer.present(pixels.data(), width, height);
    ASSERT_TRUE(writer.writePng(path)) << writer.error();
    return;
  }
  Surface expected;
  ASSERT_EQ(loadImage(expected, display, path.c_str(), FitNative, 0, 0), 1) << path;
  // Both sizes must match first, because the loop below uses one index for both pixel arrays.
  ASSERT_EQ(expected.width, width);
  ASSERT_EQ(expected.height, height);
  size_t differing = 0;
  // Counts every mismatch, so a failure reports how many pixels differ.
  for (size_t i = 0; i < pixels.size(); ++i) differing += expected.pixels[i] != pixels[i];
  EXPECT_EQ(differing, 0u) << "rerun with KIV_UPDATE_GOLDEN=1 to accept " << path;
}

}  // namespace kiv::test
