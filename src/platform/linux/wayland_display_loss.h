// SPDX-License-Identifier: GPL-3.0-or-later
// SDL's Wayland driver reports a compositor that went away as a quit, the
// same word as a user's close: the connection's error tells them apart.
#pragma once

#include <SDL.h>

#include <string>

namespace kiv {

// Whether the window's Wayland connection has failed (the compositor ended
// or closed it); false for a window of any other driver.
bool waylandConnectionLost(SDL_Window* window);
// The compositor's name as a client finds it: $WAYLAND_DISPLAY, or the
// default one.
std::string waylandDisplayName();

}  // namespace kiv
