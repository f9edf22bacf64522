// SPDX-License-Identifier: GPL-3.0-or-later
// A picture in memory: RGB565 pixels with an optional alpha plane of levels
// 0..32 (32 opaque). Buffers only grow and are reused; nothing is shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/pixel.h"

namespace kiv {

// Both buffers are vectors that are only ever resized: a smaller picture
// reuses the storage, a larger one reallocates (vector capacity never shrinks
// on resize).
struct Surface {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;  // width * height, row-major, no padding
  std::vector<uint8_t> alpha;    // levels 0..32, same layout as pixels
  uint32_t alphaSize = 0;        // valid alpha bytes; 0 = no alpha plane

  size_t pixelCapacity() const { return pixels.capacity() * sizeof(uint16_t); }
  bool hasPixels() const { return width > 0 && height > 0 && !pixels.empty(); }
  bool hasAlpha() const { return alphaSize != 0; }
};

// Zeroes the sizes; frees the buffers only when asked.
void resetSurface(Surface& surface, bool freeBuffers);

// Sets the size and makes room for width * height pixels, reusing the buffer
// when it is large enough. False (surface left 0 x 0) when memory is short or
// the size is not positive.
bool sizeSurface(Surface& surface, int width, int height);
// Makes room for a width * height alpha plane and sets alphaSize. False when
// memory is short (alphaSize is then 0).
bool sizeAlphaPlane(Surface& surface);

}  // namespace kiv
