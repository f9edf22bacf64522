// SPDX-License-Identifier: GPL-3.0-or-later
// An SDL session on the offscreen video driver, so SDL tests need no display.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/linux/sdl_session.h"

namespace kiv::test {

inline std::unique_ptr<SdlSession> offscreenSdl() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // Keeps SDL from reaching for an X display for message boxes.
  unsetenv("DISPLAY");
  // The GL drivers behind offscreen windows leak at exit, which would hide
  // real leaks; the software renderer shows the same texture.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  return std::make_unique<SdlSession>();
}

}  // namespace kiv::test
