// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a picture: decoding it at its own size and fitted into a box
// must neither crash nor read out of bounds.
#include <cstdint>

#include "graphics/image_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::Surface surface;
  kiv::loadImageData(surface, data, size, kiv::FitNative, 0, 0);
  kiv::loadImageData(surface, data, size, kiv::FitBox, 37, 23);
  return 0;
}
