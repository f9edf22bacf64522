// SPDX-License-Identifier: GPL-3.0-or-later
// Frames shown in the SDL window through a streaming RGB565 texture of SDL's
// software renderer, or on Wayland in shared-memory buffers.
#pragma once

#include <string>

#include "platform/linux/wayland_shm_frames.h"
#include "platform/platform.h"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace kiv {

class SdlWindowHost;

class SdlWindowOutput : public FrameOutput {
 public:
  explicit SdlWindowOutput(SdlWindowHost& window);
  ~SdlWindowOutput() override;
  SdlWindowOutput(const SdlWindowOutput&) = delete;
  SdlWindowOutput& operator=(const SdlWindowOutput&) = delete;

  // The frame is the window's panel size; needs the window created.
  bool open(int& width, int& height) override;
  void present(const uint16_t* pixels, int width, int height) override;
  void suspend() override;
  void resume() override;
  void close() override;
  bool resize(int width, int height) override;

  std::string error() const override { return error_; }

 private:
  static int onWindowEvent(void* self, SDL_Event* event);
  void showTexture();
  void showAgain();
  bool opened(int& width, int& height);

  SdlWindowHost& window_;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  WaylandShmFrames wayland_;
  int width_ = 0;
  int height_ = 0;
  bool suspended_ = false;
  bool hasFrame_ = false;
  bool watching_ = false;
  std::string error_;
};

}  // namespace kiv
