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
  return std::make_unique<SdlSession>();
}

}  // namespace kiv::test
