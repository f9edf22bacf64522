// SPDX-License-Identifier: GPL-3.0-or-later
#include <png.h>

#include "graphics/image_decode.h"

namespace kiv {

// libpng's simplified reader expands palettes, grey, tRNS and 16-bit samples
// to 8-bit RGB(A) and keeps its error jumps inside the library.
bool decodePng(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
               int& targetWidth, int& targetHeight) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  if (width <= 0 || height <= 0 || !fit.sizeFor(width, height, targetWidth, targetHeight)) {
    png_image_free(&image);
    return false;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The reader's own rows: one of the file's (up to 16-bit RGBA) and one
  // converted, whatever the interlacing.
  const size_t rows = size_t(width) * 8 * 2;
  if (rows + samplesCost(width, height, alpha ? 4 : 3, targetWidth, targetHeight) > MaxDecodeBytes) {
    png_image_free(&image);
    return false;
  }
  out.width = width;
  out.height = height;
  out.channels = alpha ? 4 : 3;
  if (!growBuffer(out.data, PNG_IMAGE_SIZE(image))) {
    png_image_free(&image);
    return false;
  }
  // finish_read frees the reader's state whether it succeeds or not.
  return png_image_finish_read(&image, nullptr, out.data.data(), 0, nullptr) != 0;
}

}  // namespace kiv
