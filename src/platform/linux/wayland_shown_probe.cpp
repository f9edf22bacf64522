// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: one frame callback on the window's surface, the picture
// committed again with a pixel of damage so that a compositor showing it
// draws it, and a second of patience for the answer.
// Leaves out: windows partly covered (a compositor that draws any of the
// window answers), the compositor's own idea of being active (SDL keeps the
// toplevel's states to itself).
#include "platform/linux/wayland_shown_probe.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace kiv {

namespace {

// A loaded phone's compositor can take a few frames; a hidden window is
// never drawn at all.
constexpr uint64_t AnswerWaitMs = 1000;

}  // namespace

WaylandShownProbe::~WaylandShownProbe() { cancel(); }

bool WaylandShownProbe::start(SDL_Window* window, uint64_t nowMs) {
  if (callback_) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.surface)
    return false;
  static const wl_callback_listener listener = {&WaylandShownProbe::onDone};
  wl_surface* surface = info.info.wl.surface;
  callback_ = wl_surface_frame(surface);
  if (!callback_) return false;
  wl_callback_add_listener(callback_, &listener, this);
  wl_surface_damage(surface, 0, 0, 1, 1);
  wl_surface_commit(surface);
  wl_display_flush(info.info.wl.display);
  deadline_ = nowMs + AnswerWaitMs;
  answered_ = false;
  return true;
}

void WaylandShownProbe::cancel() {
  if (callback_) wl_callback_destroy(callback_);
  callback_ = nullptr;
  answered_ = false;
}

std::optional<uint64_t> WaylandShownProbe::deadline() const {
  if (!callback_ && !answered_) return std::nullopt;
  return answered_ ? 0 : deadline_;
}

WaylandShownProbe::Answer WaylandShownProbe::take(uint64_t nowMs) {
  if (answered_) {
    answered_ = false;
    return Answer::Shown;
  }
  if (!callback_) return Answer::Unasked;
  if (nowMs < deadline_) return Answer::Waiting;
  cancel();
  return Answer::Hidden;
}

void WaylandShownProbe::onDone(void* self, wl_callback* callback, uint32_t) {
  auto* probe = static_cast<WaylandShownProbe*>(self);
  wl_callback_destroy(callback);
  probe->callback_ = nullptr;
  probe->answered_ = true;
}

}  // namespace kiv
