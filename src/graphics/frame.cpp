// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "graphics/draw.h"
#include "graphics/pixel.h"
#include "platform/platform.h"

namespace kiv {

namespace {

// On refusal this also records ErrorSuspended, so callers need only pass the 0 on.
int drawAllowed(Display& display) {
  if (display.suspended) {
    display.lastError = ErrorSuspended;
    return 0;
  }
  return 1;
}

// dst and src may be the same buffer, as in fadeOut: each pixel is read and written at its own
// index only.
KIV_PIXEL_LOOP void darken(uint16_t* dst, const uint16_t* src, size_t n, uint32_t factor) {
  for (size_t i = 0; i < n; ++i) dst[i] = darken565(src[i], factor);
}

KIV_PIXEL_LOOP void blendColour(uint16_t* row, int n, uint16_t colour, uint32_t level) {
  for (int i = 0; i < n; ++i) row[i] = blend565(colour, row[i], level);
}

}  // namespace

int beginDraw(Display& display) { return drawAllowed(display); }

int endDraw(Display& display) { return present(display); }

// Only suspension gives 0; with no output or an empty buffer nothing is shown and the result is
// still 1.
int present(Display& display) {
  if (!drawAllowed(display)) return 0;
  if (display.output != nullptr && !display.backBuffer.empty())
    display.output->present(display.backBuffer.data(), display.physWidth, display.physHeight);
  return 1;
}

int clearBackBuffer(Display& display, int value) {
  // A closed display has no buffer, and memset must not be given null.
  if (display.backBuffer.empty()) return 1;
  // memset repeats one byte, so both halves of a 16-bit pixel are equal: value 0x12 gives 0x1212,
  // not 0x0012.
  std::memset(display.backBuffer.data(), value & 0xFF, display.backBuffer.size() * sizeof(uint16_t));
  return 1;
}

int fadeOut(Display& display, int step) {
  // A step of zero or less would keep the loop from reaching its end.
  step = std::max(step, 1);
  beginDraw(display);
  uint16_t* pixels = display.backBuffer.data();
  const size_t n = display.backBuffer.size();
  for (int b = 31; b > 9; b -= step) {
    // Darkening in place compounds: each stage starts from the one before, and the back buffer
    // stays dark afterwards.
    darken(pixels, pixels, n, static_cast<uint32_t>(b));
    present(display);
  }
  // The last stage is already on the screen; only the refusal is reported.
  return drawAllowed(display);
}

void fadeIn(Display& display, int step) {
  std::vector<uint16_t> copy;
  try {
    copy = display.backBuffer;
  } catch (const std::bad_alloc&) {
    // The buffer is still untouched here, so without memory for the copy the fade is simply
    // skipped.
    return;
  }
  step = std::max(step, 1);
  beginDraw(display);
  for (int b = 8; b < 33; b += step) {
    // Each stage is made afresh from the copy, so the darkening does not build up; step 8 runs
    // through 8, 16, 24 and 32.
    darken(display.backBuffer.data(), copy.data(), copy.size(), static_cast<uint32_t>(b));
    present(display);
  }
  drawAllowed(display);
}

// The display keeps the pointer, so the brush must outlive its selection. A null result can mean a
// refused brush, which leaves the selection as it was, or that none was selected before.
const Brush* selectBrush(Display& display, const Brush* brush) {
  if (brush == nullptr) {
    display.lastError = ErrorNullBrush;
    return nullptr;
  }
  if (brush->kind != BrushKind) return nullptr;
  const Brush* previous = display.selectedBrush;
  display.selectedBrush = brush;
  return previous;
}

// Corners may come in either order and the far edges are excluded: x1 = 10, x2 = 4 fills columns 4
// to 9. An empty or fully clipped rectangle still returns 1.
int fillRect(Display& display, int x1, int y1, int x2, int y2, int alpha) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, display.physWidth);
  y2 = std::min(y2, display.physHeight);
  if (display.selectedBrush == nullptr || x1 >= x2 || y1 >= y2) return 1;
  const uint16_t colour = display.selectedBrush->colour;
  // rowStep counts bytes, while the row pointer advances in 16-bit pixels.
  const ptrdiff_t pitch = display.rowStep / 2;
  const int n = x2 - x1;
  const uint32_t level = static_cast<uint32_t>(alpha);
  for (int y = y1; y < y2; ++y) {
    uint16_t* row = display.backBuffer.data() + y * pitch + x1;
    if (alpha == AlphaOpaque) {
      std::fill(row, row + n, colour);
    } else {
      blendColour(row, n, colour, level);
    }
  }
  return 1;
}

int fillRectLogical(Display& display, int screenWidth, int screenHeight, int x1, int y1, int x2, int y2,
                    int alpha, Rotation rotation) {
  // Turning reverses one axis, and fillRect puts the corners back in order: with screenWidth 320,
  // x from 0 to 10 becomes panel rows 310 to 320.
  if (rotation == Rotation::Left)
    return fillRect(display, y1, screenWidth - x1, y2, screenWidth - x2, alpha);
  if (rotation == Rotation::Right)
    return fillRect(display, screenHeight - y1, x1, screenHeight - y2, x2, alpha);
  return fillRect(display, x1, y1, x2, y2, alpha);
}

}  // namespace kiv
