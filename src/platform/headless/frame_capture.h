// SPDX-License-Identifier: GPL-3.0-or-later
// Frames kept in memory instead of shown, for tests and scripted runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kiv {

class FrameCapture : public FrameOutput {
 public:
  // The panel the captured frames are sized for, in physical pixels.
  FrameCapture(int panelWidth, int panelHeight);

  bool open(int& width, int& height) override;
  void present(const uint16_t* pixels, int width, int height) override;
  void suspend() override;
  void resume() override;
  void close() override;
  bool resize(int width, int height) override;

  bool hasFrame() const { return !frame_.empty(); }
  // The last frame presented, frameWidth() x frameHeight() RGB565 pixels.
  const std::vector<uint16_t>& frame() const { return frame_; }
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  int presentCount() const { return presentCount_; }

  // Writes the last frame as an 8-bit RGB PNG, replacing the file only once
  // it is complete. False when no frame exists or writing fails; error()
  // says which.
  bool writePng(const std::string& path);
  std::string error() const override { return error_; }

 private:
  int panelWidth_;
  int panelHeight_;
  bool open_ = false;
  bool suspended_ = false;
  std::vector<uint16_t> frame_;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int presentCount_ = 0;
  std::string error_;
};

}  // namespace kiv
