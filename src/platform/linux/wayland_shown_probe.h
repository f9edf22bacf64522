// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the compositor still shows the window. On Wayland the keyboard's
// focus says nothing about that: it leaves each time a virtual keyboard (an
// on-screen one, a typing tool) comes or goes, and a phone may have no
// keyboard at all. A compositor draws only what it shows, and answers a
// surface's frame callback when it drew it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

struct wl_callback;

namespace kiv {

class WaylandShownProbe {
 public:
  enum class Answer { Unasked, Waiting, Shown, Hidden };

  WaylandShownProbe() = default;
  ~WaylandShownProbe();
  WaylandShownProbe(const WaylandShownProbe&) = delete;
  WaylandShownProbe& operator=(const WaylandShownProbe&) = delete;

  // Asks the compositor to draw the window's picture again and to say when
  // it did; false where the window is not on Wayland. A probe already
  // waiting goes on.
  bool start(SDL_Window* window, uint64_t nowMs);
  void cancel();
  // While waiting: when no answer means the window is hidden.
  std::optional<uint64_t> deadline() const;
  // Shown or Hidden once, when known; Waiting before that; Unasked without a probe.
  Answer take(uint64_t nowMs);

 private:
  static void onDone(void* self, wl_callback* callback, uint32_t time);

  wl_callback* callback_ = nullptr;
  uint64_t deadline_ = 0;
  bool answered_ = false;
};

}  // namespace kiv
