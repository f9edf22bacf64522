// SPDX-License-Identifier: GPL-3.0-or-later
// Frames put on a Wayland window's own surface in wl_shm buffers. SDL 2.26
// gives Wayland windows no window surface, so its software renderer cannot
// run there; this keeps GL rendering, its context and threads, out of the
// window on Wayland too.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace kiv {

class WaylandShmFrames {
 public:
  WaylandShmFrames() = default;
  ~WaylandShmFrames();
  WaylandShmFrames(const WaylandShmFrames&) = delete;
  WaylandShmFrames& operator=(const WaylandShmFrames&) = delete;

  // For frames of width x height; false where the window is not on Wayland
  // or the compositor offers no shared memory.
  bool open(SDL_Window* window, int width, int height);
  bool isOpen() const { return shm_ != nullptr; }
  // Keeps the frame and shows it, scaled to the window with its aspect kept.
  void present(const uint16_t* pixels);
  // The last frame again, at the window's current size.
  void showAgain();
  void close();

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;
  };
  static void onRelease(void* self, wl_buffer* buffer);
  Buffer* freeBuffer(int width, int height);
  bool makeBuffer(Buffer& b, int width, int height);
  static void dropBuffer(Buffer& b);

  SDL_Window* window_ = nullptr;
  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_shm* shm_ = nullptr;
  SDL_Surface* frame_ = nullptr;  // the last frame, RGB565
  bool hasFrame_ = false;
  Buffer buffers_[2];
};

}  // namespace kiv
