// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the frame output of the SDL window: one streaming RGB565
// texture of the panel's size, the whole back buffer uploaded per present,
// scaled to the window with its aspect kept; the last frame is shown again
// when the window is exposed or resized, until the program's frame of the
// new size comes. The frame is drawn whole in memory,
// so SDL's software renderer copies it into the window surface (XShm on
// X11), converted once to the surface's format, with no GL library loaded
// and no GL thread started. Wayland windows have no window surface in SDL
// 2.26: there the frame goes into wl_shm buffers of our own (SDL still makes
// each Wayland window an EGL surface, so EGL is mapped there, but no GL
// context or thread is made); only where neither works does SDL's default
// renderer take it.
// Leaves out: partial updates, vsync (frames are paced by the frame timer).
#include "platform/linux/sdl_window_output.h"

#include <SDL.h>

#include "platform/linux/sdl_window_host.h"

namespace kiv {

SdlWindowOutput::SdlWindowOutput(SdlWindowHost& window) : window_(window) {}

SdlWindowOutput::~SdlWindowOutput() { close(); }

bool SdlWindowOutput::open(int& width, int& height) {
  close();
  SDL_Window* window = window_.sdlWindow();
  if (!window) {
    error_ = "no window";
    return false;
  }
  width_ = window_.panelWidth();
  height_ = window_.panelHeight();
  // Without the hint SDL would back the window surface itself with a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_ && wayland_.open(window, width_, height_)) return opened(width, height);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width_,
                                 height_);
  if (!texture_ || SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0) {
    error_ = SDL_GetError();
    close();
    return false;
  }
  return opened(width, height);
}

bool SdlWindowOutput::opened(int& width, int& height) {
  SDL_AddEventWatch(&SdlWindowOutput::onWindowEvent, this);
  watching_ = true;
  suspended_ = false;
  width = width_;
  height = height_;
  return true;
}

void SdlWindowOutput::present(const uint16_t* pixels, int width, int height) {
  if (suspended_ || width != width_ || height != height_) return;
  if (wayland_.isOpen()) {
    wayland_.present(pixels);
    hasFrame_ = true;
    return;
  }
  if (!texture_) return;
  if (SDL_UpdateTexture(texture_, nullptr, pixels, width * 2) != 0) return;
  hasFrame_ = true;
  showTexture();
}

bool SdlWindowOutput::resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (width == width_ && height == height_) return true;
  if (wayland_.isOpen()) {
    // Its buffers are made per size as frames come; only the kept frame goes.
    wayland_.close();
    if (!wayland_.open(window_.sdlWindow(), width, height)) {
      wayland_.open(window_.sdlWindow(), width_, height_);
      return false;
    }
  } else {
    if (!renderer_) return false;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) return false;
    if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
      SDL_DestroyTexture(texture);
      return false;
    }
    SDL_DestroyTexture(texture_);
    texture_ = texture;
  }
  width_ = width;
  height_ = height;
  hasFrame_ = false;
  return true;
}

void SdlWindowOutput::showTexture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlWindowOutput::showAgain() {
  if (wayland_.isOpen())
    wayland_.showAgain();
  else
    showTexture();
}

int SdlWindowOutput::onWindowEvent(void* self, SDL_Event* event) {
  auto* output = static_cast<SdlWindowOutput*>(self);
  // Window events come from the main thread's event pump, never from posts.
  if (event->type == SDL_WINDOWEVENT &&
      (event->window.event == SDL_WINDOWEVENT_EXPOSED ||
       event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
      output->hasFrame_ && !output->suspended_)
    output->showAgain();
  return 0;
}

void SdlWindowOutput::suspend() { suspended_ = true; }

void SdlWindowOutput::resume() { suspended_ = false; }

void SdlWindowOutput::close() {
  if (watching_) SDL_DelEventWatch(&SdlWindowOutput::onWindowEvent, this);
  watching_ = false;
  wayland_.close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  hasFrame_ = false;
}

}  // namespace kiv
