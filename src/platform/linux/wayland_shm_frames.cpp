// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: two XRGB8888 buffers of the window's size in memfd memory,
// the frame converted and scaled into a free one by SDL's blitter (black
// bars where the window's shape differs), attached and committed on SDL's
// wl_surface. The registry, the shm global and the buffers' releases live on
// a queue of their own, so SDL's event pump never dispatches them.
// Leaves out: buffer scale (the window is made without high-DPI, so the
// compositor scales), partial damage.
#include "platform/linux/wayland_shm_frames.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace kiv {

namespace {

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_shm_interface.name) == 0)
    *static_cast<wl_shm**>(data) =
        static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

// SDL_RenderSetLogicalSize's placement: the largest size with the frame's
// aspect, centred.
SDL_Rect fitted(int width, int height, int intoWidth, int intoHeight) {
  SDL_Rect r;
  if (int64_t{intoWidth} * height <= int64_t{intoHeight} * width) {
    r.w = intoWidth;
    r.h = static_cast<int>(int64_t{height} * intoWidth / width);
  } else {
    r.h = intoHeight;
    r.w = static_cast<int>(int64_t{width} * intoHeight / height);
  }
  r.x = (intoWidth - r.w) / 2;
  r.y = (intoHeight - r.h) / 2;
  return r;
}

}  // namespace

WaylandShmFrames::~WaylandShmFrames() { close(); }

bool WaylandShmFrames::open(SDL_Window* window, int width, int height) {
  close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display || !info.info.wl.surface)
    return false;
  display_ = info.info.wl.display;
  surface_ = info.info.wl.surface;
  window_ = window;
  queue_ = wl_display_create_queue(display_);
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  if (!queue_ || !frame_ || !wrapper) {
    if (wrapper) wl_proxy_wrapper_destroy(wrapper);
    close();
    return false;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
  wl_registry* registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  static const wl_registry_listener listener = {&onGlobal, &onGlobalRemove};
  wl_registry_add_listener(registry, &listener, &shm_);
  wl_display_roundtrip_queue(display_, queue_);
  wl_registry_destroy(registry);
  if (!shm_) {
    close();
    return false;
  }
  return true;
}

void WaylandShmFrames::present(const uint16_t* pixels) {
  if (!frame_) return;
  for (int y = 0; y < frame_->h; ++y)
    std::memcpy(static_cast<uint8_t*>(frame_->pixels) + static_cast<size_t>(y) * frame_->pitch,
                pixels + static_cast<size_t>(y) * frame_->w, static_cast<size_t>(frame_->w) * 2);
  hasFrame_ = true;
  showAgain();
}

void WaylandShmFrames::showAgain() {
  if (!hasFrame_ || !shm_) return;
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  if (width <= 0 || height <= 0) return;
  Buffer* b = freeBuffer(width, height);
  if (!b) return;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(b->data, width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_XRGB8888);
  if (!target) return;
  SDL_Rect place = fitted(frame_->w, frame_->h, width, height);
  if (place.w != width || place.h != height) SDL_FillRect(target, nullptr, 0);
  const int copied = place.w == frame_->w && place.h == frame_->h
                         ? SDL_BlitSurface(frame_, nullptr, target, &place)
                         : SDL_BlitScaled(frame_, nullptr, target, &place);
  SDL_FreeSurface(target);
  if (copied != 0) return;
  b->busy = true;
  wl_surface_attach(surface_, b->buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, width, height);
  wl_surface_commit(surface_);
  wl_display_flush(display_);
}

// A buffer the compositor gave back, of the size asked for; when both are
// still held, one round trip lets the compositor give one back.
WaylandShmFrames::Buffer* WaylandShmFrames::freeBuffer(int width, int height) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    wl_display_dispatch_queue_pending(display_, queue_);
    for (Buffer& b : buffers_) {
      if (b.busy) continue;
      if (b.buffer && b.width == width && b.height == height) return &b;
      dropBuffer(b);
      return makeBuffer(b, width, height) ? &b : nullptr;
    }
    if (attempt == 0 && wl_display_roundtrip_queue(display_, queue_) < 0) return nullptr;
  }
  return nullptr;
}

bool WaylandShmFrames::makeBuffer(Buffer& b, int width, int height) {
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  const int fd = memfd_create("kiv-frame", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* data = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
  b.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  ::close(fd);
  static const wl_buffer_listener listener = {&WaylandShmFrames::onRelease};
  wl_buffer_add_listener(b.buffer, &listener, &b);
  b.data = data;
  b.bytes = bytes;
  b.width = width;
  b.height = height;
  b.busy = false;
  return true;
}

void WaylandShmFrames::onRelease(void* self, wl_buffer*) { static_cast<Buffer*>(self)->busy = false; }

void WaylandShmFrames::dropBuffer(Buffer& b) {
  if (b.buffer) wl_buffer_destroy(b.buffer);
  if (b.data) munmap(b.data, b.bytes);
  b = Buffer();
}

void WaylandShmFrames::close() {
  for (Buffer& b : buffers_) dropBuffer(b);
  if (shm_) wl_shm_destroy(shm_);
  if (queue_) wl_event_queue_destroy(queue_);
  if (frame_) SDL_FreeSurface(frame_);
  shm_ = nullptr;
  queue_ = nullptr;
  frame_ = nullptr;
  hasFrame_ = false;
  window_ = nullptr;
  display_ = nullptr;
  surface_ = nullptr;
}

}  // namespace kiv
