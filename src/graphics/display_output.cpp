// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/display_output.h"

#include <cstring>

#include "graphics/geometry.h"

namespace kiv {

namespace {

// Picks a way to the screen, opens it and ties it to the Display. openDisplay tries the outputs in
// order, sizes the back buffer from the frame the opened one reports, and only then stores it in
// display.output, which closing, suspending and resuming work through.
const char* const FramebufferModels[] = {
    "HTC Touch", "MDA_compact_IV", "Xda_diamond", "TITA100", "VOGU100",
    "NIKI100",   "Kaiser",         "Polaris",     "P3050",   "Palm Treo 800w",
};

FrameOutput* outputFor(const DisplayOutputs& outputs, int method) {
  return method == MethodFramebuffer ? outputs.framebuffer : outputs.window;
}

const char* methodName(int method) { return method == MethodFramebuffer ? "framebuffer" : "window"; }

}  // namespace

bool parseOutputChoice(const std::string& text, OutputChoice& choice) {
  if (text == "sdl") {
    choice = OutputChoice::Window;
  } else if (text == "fbdev") {
    choice = OutputChoice::Framebuffer;
  } else {
    return false;
  }
  return true;
}

// The comparison is case-sensitive and covers the listed name's length only: "Kaiser 1" matches
// "Kaiser", "Kais" does not.
bool prefersFramebuffer(const std::string& deviceModel) {
  for (const char* name : FramebufferModels)
    if (deviceModel.compare(0, std::strlen(name), name) == 0) return true;
  return false;
}

bool openDisplay(Display& display, const WindowHost& window, const DisplayOutputs& outputs, int& method,
                 const std::string& deviceModel, OutputChoice choice, std::string& reason) {
  int order[2];
  int count = 0;
  if (choice == OutputChoice::Window) {
    order[count++] = MethodWindow;
  } else if (choice == OutputChoice::Framebuffer) {
    order[count++] = MethodFramebuffer;
  } else {
    // A listed model overrides the method passed in. Otherwise any value but MethodFramebuffer
    // means the window first, with the other way as fallback.
    if (prefersFramebuffer(deviceModel)) method = MethodFramebuffer;
    order[count++] = method == MethodFramebuffer ? MethodFramebuffer : MethodWindow;
    order[count++] = order[0] == MethodFramebuffer ? MethodWindow : MethodFramebuffer;
  }

  reason.clear();
  FrameOutput* opened = nullptr;
  int width = 0, height = 0;
  for (int i = 0; i < count && !opened; ++i) {
    FrameOutput* output = outputFor(outputs, order[i]);
    // Failures add up, as in "window: cannot be opened; framebuffer: not available"; success
    // clears the text.
    if (!reason.empty()) reason += "; ";
    reason += methodName(order[i]);
    reason += ": ";
    if (!output) {
      reason += "not available";
    } else if (output->open(width, height)) {
      opened = output;
      method = order[i];
    } else {
      std::string why = output->error();
      reason += why.empty() ? "cannot be opened" : why;
    }
  }
  if (!opened) {
    display.lastError = ErrorNoDisplayAccess;
    reason = "no display output (" + reason + ")";
    return false;
  }
  // The output is closed here because display.output does not hold it yet, so closeDisplay could
  // not reach it.
  if (!allocateBackBuffer(display, width, height)) {
    opened->close();
    display.lastError = ErrorNoBackBufferMemory;
    reason = "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) +
             " back buffer";
    return false;
  }
  reason.clear();
  display.output = opened;
  display.suspended = false;
  // allocateBackBuffer applied the rotation left from before; this replaces it with the window's
  // current one.
  setRotation(display, queryDisplayRotation(window));
  return true;
}

void closeDisplay(Display& display) {
  if (display.output) display.output->close();
  display.output = nullptr;
  freeBackBuffer(display);
}

// The flag is set even without an output, so drawing stops either way.
void suspendOutput(Display& display) {
  if (display.output) display.output->suspend();
  display.suspended = true;
}

void resumeOutput(Display& display) {
  if (display.output) display.output->resume();
  display.suspended = false;
}

}  // namespace kiv
