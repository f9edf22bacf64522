// Implements: one SDL initialisation shared by the loop, the window and the
// window's frame output; the screen saver is left to the desktop.
// Leaves out: audio, joysticks and every other SDL subsystem; signal
// handling (the program has its own).
#include "platform/linux/sdl_session.h"

#include <SDL.h>

namespace kiv {

SdlSession::SdlSession() {
  // SDL inhibits the screen saver by default; a music player must not keep
  // the screen on (the program switches the backlight itself).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The program turns SIGINT and SIGTERM into its close message itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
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
  videoReady_ = true;
}

SdlSession::~SdlSession() { SDL_Quit(); }

}  // namespace kiv
