// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: the failed-connection test on the window's wl_display.
// Leaves out: telling a protocol error from a lost socket (either ends the
// connection for good).
#include "platform/linux/wayland_display_loss.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdlib>

namespace kiv {

bool waylandConnectionLost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
      !info.info.wl.display)
    return false;
  return wl_display_get_error(info.info.wl.display) != 0;
}

std::string waylandDisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && *name ? name : "wayland-0";
}

}  // namespace kiv
