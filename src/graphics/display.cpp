// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/display.h"

#include <new>
#include <stdexcept>

namespace kiv {

// Makes and frees the pixel buffer and derives the view that drawing goes through. The size, steps
// and corner pointers are set first, because setRotation builds the view from them and must run
// again whenever the buffer changes. A size of zero or less is refused before anything is touched,
// so an earlier buffer stays in use, while a failed allocation drops it.
bool allocateBackBuffer(Display& display, int width, int height) {
  if (width <= 0 || height <= 0) {
    display.lastError = ErrorNoBackBufferMemory;
    return false;
  }
  try {
    display.backBuffer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    freeBackBuffer(display);
    display.lastError = ErrorNoBackBufferMemory;
    return false;
  } catch (const std::length_error&) {
    freeBackBuffer(display);
    display.lastError = ErrorNoBackBufferMemory;
    return false;
  }
  display.physWidth = width;
  display.physHeight = height;
  display.pixelStep = 2;
  display.rowStep = 2 * width;
  uint16_t* base = display.backBuffer.data();
  display.topRightCorner = base + (width - 1);
  display.bottomLeftCorner = base + static_cast<size_t>(width) * (height - 1);
  setRotation(display, display.rotation);
  return true;
}

// The rotation is handed back unchanged, so it survives for the next allocation; with the buffer
// empty, setRotation clears the view.
void freeBackBuffer(Display& display) {
  display.backBuffer = {};
  display.physWidth = display.physHeight = 0;
  display.pixelStep = display.rowStep = 0;
  display.topRightCorner = display.bottomLeftCorner = nullptr;
  setRotation(display, display.rotation);
}

void setRotation(Display& display, Rotation rotation) {
  display.rotation = rotation;
  // A null origin is what the blits test before drawing.
  if (display.backBuffer.empty()) {
    display.viewOrigin = nullptr;
    display.viewWidth = display.viewHeight = 0;
    display.viewXStep = display.viewYStep = 0;
    return;
  }
  switch (rotation) {
    case Rotation::Left:  // logical (x, y) is physical (y, H - 1 - x)
      display.viewWidth = display.physHeight;
      display.viewHeight = display.physWidth;
      // With a 320 x 240 panel, logical (0, 0) is physical (0, 239), and one step in x is -640
      // bytes, one row up.
      display.viewOrigin = display.bottomLeftCorner;
      display.viewXStep = -display.rowStep;
      display.viewYStep = display.pixelStep;
      break;
    case Rotation::Right:  // logical (x, y) is physical (W - 1 - y, x)
      display.viewWidth = display.physHeight;
      display.viewHeight = display.physWidth;
      display.viewOrigin = display.topRightCorner;
      display.viewXStep = display.rowStep;
      display.viewYStep = -display.pixelStep;
      break;
    // Upside down lands here too and gets the upright view.
    default:
      display.viewWidth = display.physWidth;
      display.viewHeight = display.physHeight;
      display.viewOrigin = display.backBuffer.data();
      display.viewXStep = display.pixelStep;
      display.viewYStep = display.rowStep;
      break;
  }
}

}  // namespace kiv
