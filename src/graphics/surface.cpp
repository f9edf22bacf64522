// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/surface.h"

#include <new>
#include <stdexcept>

namespace kiv {

// Sizes and empties a Surface's buffers, where width, height and alphaSize say how much of them is
// valid. Each size is zeroed first and set only after the allocation succeeded. sizeSurface has to
// run before sizeAlphaPlane, which takes its count from the dimensions.
void resetSurface(Surface& surface, bool freeBuffers) {
  surface.width = 0;
  surface.height = 0;
  surface.alphaSize = 0;
  if (freeBuffers) {
    // Assigning {} would keep the capacity: a swap gives the memory back.
    std::vector<uint16_t>().swap(surface.pixels);
    std::vector<uint8_t>().swap(surface.alpha);
  } else {
    surface.pixels.clear();
  }
}

bool sizeSurface(Surface& surface, int width, int height) {
  surface.width = 0;
  surface.height = 0;
  if (width <= 0 || height <= 0) return false;
  try {
    // Both factors are widened before multiplying, so large sides cannot overflow int.
    surface.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  surface.width = width;
  surface.height = height;
  return true;
}

bool sizeAlphaPlane(Surface& surface) {
  const size_t count = static_cast<size_t>(surface.width) * static_cast<size_t>(surface.height);
  surface.alphaSize = 0;
  try {
    // The plane is never cut down here, so alpha.size() may exceed alphaSize.
    if (surface.alpha.size() < count) surface.alpha.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  surface.alphaSize = static_cast<uint32_t>(count);
  return true;
}

}  // namespace kiv
