// SPDX-License-Identifier: GPL-3.0-or-later
// The one drawing target: a panel-sized RGB565 back buffer in the panel's
// physical orientation, seen through a rotatable view. The output side
// (opening the frame, suspending) fills these fields; drawing reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "base/rotation.h"
#include "graphics/pixel.h"

namespace kiv {

class FrameOutput;

// The four ways a blit treats its source pixels.
enum : uint32_t {
  BlitCopy = 0x00CC0020,  // the classic source-copy raster operation code
  BlitBlend = 1001,
  BlitKeyed = 1002,       // key: the source's first pixel
  BlitKeyedAlpha = 1003,  // key: the source pixel at (srcX, srcY)
};

// Numbers left in Display::lastError.
enum : int {
  ErrorNoDisplayAccess = 100,
  ErrorNoBackBufferMemory = 102,
  ErrorSuspended = 105,
  ErrorNullBrush = 113,
};

constexpr uint32_t BrushKind = 10001;

struct Brush {
  uint32_t kind = 0;
  uint16_t colour = 0;
};

inline Brush makeBrush(uint16_t colour) { return Brush{BrushKind, colour}; }

// The view and corner pointers point into backBuffer, so a Display can be
// moved (the buffer moves with it) but not copied.
struct Display {
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  Display(Display&&) = default;
  Display& operator=(Display&&) = default;

  // Physical back buffer, physWidth * physHeight pixels. Steps are in bytes:
  // pixelStep between horizontal neighbours (2), rowStep between rows.
  std::vector<uint16_t> backBuffer;
  int32_t pixelStep = 0;
  int32_t rowStep = 0;
  int32_t physWidth = 0;
  int32_t physHeight = 0;

  Rotation rotation = Rotation::Upright;
  // The view: logical (x, y) is at viewOrigin + x * viewXStep + y * viewYStep
  // (byte distances, signed).
  uint16_t* viewOrigin = nullptr;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  int32_t viewXStep = 0;
  int32_t viewYStep = 0;

  uint16_t* topRightCorner = nullptr;    // physical (W - 1, 0)
  uint16_t* bottomLeftCorner = nullptr;  // physical (0, H - 1)

  const Brush* selectedBrush = nullptr;
  bool suspended = false;  // no drawing or output while set
  int lastError = 0;

  // Where finished frames go; none means frames are drawn but not shown.
  FrameOutput* output = nullptr;
};

// Makes the back buffer W x H (contiguous, pixelStep 2, rowStep 2W), sets the
// corners and reapplies the current rotation. False with lastError 102 when
// memory is short.
bool allocateBackBuffer(Display& display, int width, int height);
void freeBackBuffer(Display& display);

// Chooses the view for a rotation: Left and Right turn it a quarter; upside
// down is drawn upright.
void setRotation(Display& display, Rotation rotation);

}  // namespace kiv
