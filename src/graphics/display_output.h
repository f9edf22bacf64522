// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the Display on a frame output, and stopping and restarting the
// output as the window loses and regains the front. The hardware buttons need
// no grabbing here: keys go to whichever window has the focus.
#pragma once

#include <string>

#include "graphics/display.h"
#include "platform/platform.h"

namespace kiv {

// The two ways to the screen, numbered as the start-up log reports them.
enum : int {
  MethodFramebuffer = 1,
  MethodWindow = 2,
};

// What the command line asked for: the usual choice, or one way only.
enum class OutputChoice { Automatic, Window, Framebuffer };

// "sdl" or "fbdev"; false for anything else.
bool parseOutputChoice(const std::string& text, OutputChoice& choice);

struct DisplayOutputs {
  FrameOutput* window = nullptr;       // the window's frames
  FrameOutput* framebuffer = nullptr;  // the bare framebuffer, where there is one
};

// Devices whose model name begins with one of a fixed list go to the bare
// framebuffer first.
bool prefersFramebuffer(const std::string& deviceModel);

// Opens the first output that works, in the order method asks (or the
// device's preference), allocates the back buffer at the frame's size and
// turns the view to the display's orientation. method becomes the way
// taken. On failure lastError is 100 (no output) or 102 (no memory) and
// reason says why in words.
bool openDisplay(Display& display, const WindowHost& window, const DisplayOutputs& outputs, int& method,
                 const std::string& deviceModel, OutputChoice choice, std::string& reason);
void closeDisplay(Display& display);
// Stops all output (and drawing) until resumed.
void suspendOutput(Display& display);
void resumeOutput(Display& display);

}  // namespace kiv
