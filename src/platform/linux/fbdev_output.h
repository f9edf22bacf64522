// Frames written straight into a Linux framebuffer device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace kiv {

class FbdevOutput : public FrameOutput {
 public:
  explicit FbdevOutput(std::string devicePath = "/dev/fb0");
  ~FbdevOutput() override;
  FbdevOutput(const FbdevOutput&) = delete;
  FbdevOutput& operator=(const FbdevOutput&) = delete;

  // Maps the visible frame; refuses anything but 16-bit RGB565.
  bool open(int& width, int& height) override;
  void present(const uint16_t* pixels, int width, int height) override;
  void suspend() override;
  void resume() override;
  void close() override;

  // Why open() refused, for the log.
  std::string error() const override { return error_; }

 private:
  std::string path_;
  int fd_ = -1;
  uint8_t* map_ = nullptr;
  size_t mapBytes_ = 0;
  uint8_t* frame_ = nullptr;  // first visible pixel
  size_t lineBytes_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool suspended_ = false;
  std::string error_;
};

}  // namespace kiv
