// SPDX-License-Identifier: GPL-3.0-or-later
// Frames written straight into a Linux framebuffer device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <linux/fb.h>

#include "platform/platform.h"

namespace kiv {

// A width x height framebuffer holds a picture turned by turn of this size.
inline void turnedSize(Rotation turn, int& width, int& height) {
  if (isLandscape(turn)) std::swap(width, height);
}

// Copies a width x height picture into a framebuffer holding it turned by
// turn (a quarter turn exchanges the sides).
void copyTurned(const uint16_t* pixels, int width, int height, uint8_t* frame, size_t lineBytes,
                Rotation turn);

class FbdevOutput : public FrameOutput {
 public:
  // turn: how the program's picture lies on the panel.
  explicit FbdevOutput(std::string devicePath = "/dev/fb0", Rotation turn = Rotation::Upright);
  ~FbdevOutput() override;
  FbdevOutput(const FbdevOutput&) = delete;
  FbdevOutput& operator=(const FbdevOutput&) = delete;

  // The device's visible size before the turn, and its millimetres as the
  // driver gives them (0 or -1 when it does not know), without taking the
  // device; false with error() when it is no framebuffer.
  bool probe(int& width, int& height, int& widthMm, int& heightMm);
  // Maps the visible frame; refuses anything but 16-bit RGB565. The size is
  // the picture's, after the turn.
  bool open(int& width, int& height) override;
  void present(const uint16_t* pixels, int width, int height) override;
  void suspend() override;
  void resume() override;
  void close() override;

  // Why open() refused, for the log.
  std::string error() const override { return error_; }

 private:
  // The device opened with its mode read, or -1 with error_ set.
  int openDevice(fb_var_screeninfo& var, fb_fix_screeninfo& fix);

  std::string path_;
  Rotation turn_ = Rotation::Upright;
  int fd_ = -1;
  uint8_t* map_ = nullptr;
  size_t mapBytes_ = 0;
  uint8_t* frame_ = nullptr;  // first visible pixel
  size_t lineBytes_ = 0;
  int width_ = 0;  // the framebuffer's, before the turn
  int height_ = 0;
  bool suspended_ = false;
  std::string error_;
};

}  // namespace kiv
