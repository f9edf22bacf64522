// SPDX-License-Identifier: GPL-3.0-or-later
// Small pictures and a frame recorder for the drawing tests.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/display.h"
#include "graphics/surface.h"
#include "platform/platform.h"

namespace kiv::test {

// Copies each presented picture into frames, so a test can count presents and still compare pixels
// after the back buffer has changed.
class RecordingOutput : public FrameOutput {
 public:
  bool open(int&, int&) override { return true; }
  void present(const uint16_t* pixels, int width, int height) override {
    frames.emplace_back(pixels, pixels + static_cast<size_t>(width) * height);
  }
  void suspend() override {}
  void resume() override {}
  void close() override {}
  std::vector<std::vector<uint16_t>> frames;
};

inline Surface solidSurface(int w, int h, uint16_t colour) {
  Surface s;
  sizeSurface(s, w, h);
  std::fill(s.pixels.begin(), s.pixels.end(), colour);
  return s;
}

// Pixel value = its own index, so positions can be read back.
inline Surface countingSurface(int w, int h) {
  Surface s;
  sizeSurface(s, w, h);
  // Values start at 1, so the first pixel differs from a zeroed one.
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = static_cast<uint16_t>(i + 1);
  return s;
}

inline Display displayOf(int w, int h, Rotation rotation = Rotation::Upright) {
  Display d;
  d.rotation = rotation;
  allocateBackBuffer(d, w, h);
  return d;
}

inline uint16_t physical(const Display& d, int x, int y) {
  // Rotation plays no part: with physWidth 16, (9, 19) reads index 19 * 16 + 9 = 313.
  return d.backBuffer[static_cast<size_t>(y) * d.physWidth + x];
}

}  // namespace kiv::test
