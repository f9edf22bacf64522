// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: one SDL initialisation shared by the loop, the window and the
// window's frame output; the screen saver is left to the desktop.
// Leaves out: audio, joysticks and every other SDL subsystem; signal
// handling (the program has its own).
#include "platform/linux/sdl_session.h"

#include <SDL.h>

#include <cstdlib>

namespace kiv {

SdlSession::SdlSession() {
  // SDL inhibits the screen saver by default; a music player must not keep
  // the screen on (the program switches the backlight itself).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The program turns SIGINT and SIGTERM into its close message itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Mesa keeps its shader cache in a sparse file it writes through a memory
  // map: on a full disk the write is a SIGBUS that kills the player. Its few
  // shaders (one texture copy) gain nothing from a cache. Set while this is
  // the only thread; a user's own choice stands.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  eventsReady_ = true;
  wakeEventType_ = SDL_RegisterEvents(1);
  if (wakeEventType_ == static_cast<uint32_t>(-1)) {
    error_ = "no SDL user event left";
    eventsReady_ = false;
    wakeEventType_ = 0;
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // With no display SDL falls back to windows nobody can see, and the
  // player would run on unseen: those drivers only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error_ =
        "no display (neither DISPLAY nor WAYLAND_DISPLAY is set; a panel without a desktop takes "
        "--output fbdev)";
    return;
  }
  videoReady_ = true;
}

SdlSession::~SdlSession() { SDL_Quit(); }

}  // namespace kiv
