// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures from files into Surfaces: JPEG, PNG and uncompressed BMP, known by
// their content whatever the file is called. Loads keep no state between
// calls and may run on any thread (one thread per Surface).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/display.h"
#include "graphics/surface.h"

namespace kiv {

enum : int {
  FitNative = 0,  // the picture's own size
  FitBox = 4,     // scaled, up or down, to fit the box with its aspect kept
};

// Decoded pictures above this many pixels are refused.
constexpr int64_t MaxImagePixels = 64ll * 1024 * 1024;

// What a caller will take, checked from the picture's header before anything
// is decoded; a picture beyond them fails like a broken one. 0 sets no limit.
struct ImageLimits {
  int maxWidth = 0, maxHeight = 0;  // of the picture in the file
  int64_t maxPixels = 0;            // of the Surface it becomes
};

// 1 on success, 0 on failure. With a path the Surface is first made 0 x 0,
// so a failed load leaves nothing to draw. A null path takes a snapshot of
// the display's back buffer in its physical layout (the alpha state is left
// as it was).
int loadImage(Surface& surface, const Display* display, const char* path, int fitMode, int boxWidth,
              int boxHeight, const ImageLimits& limits = {});
// The same for a picture already in memory.
int loadImageData(Surface& surface, const uint8_t* data, size_t size, int fitMode, int boxWidth,
                  int boxHeight, const ImageLimits& limits = {});

}  // namespace kiv
