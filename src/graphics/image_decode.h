// The decoders behind loadImage. Each reads a picture from memory into 8-bit
// channels at the size the fit asks for or larger (the JPEG decoder scales
// while decoding); the caller resamples the rest. Decoders keep no state and
// never let a library error unwind through C++ frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiv {

enum class ImageFormat { Unknown, Jpeg, Png, Bmp };

ImageFormat sniffImageFormat(const uint8_t* data, size_t size);

// Rows packed; channels 3 (R, G, B) or 4 (R, G, B, A, not premultiplied).
struct RasterImage {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<uint8_t> data;
};

// Turns a picture's own size into the size wanted; false refuses the
// picture (too large, empty).
struct FitTarget {
  int fitMode = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  bool sizeFor(int width, int height, int& targetWidth, int& targetHeight) const;
};

// out gets the picture at its own size or, for JPEG, at the smallest DCT
// scale still at least the target in both axes. target receives the size
// the caller should end up with.
bool decodeJpeg(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
                int& targetWidth, int& targetHeight);
bool decodePng(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
               int& targetWidth, int& targetHeight);
bool decodeBmp(const uint8_t* data, size_t size, const FitTarget& fit, RasterImage& out,
               int& targetWidth, int& targetHeight);

// Area-averaging resample (a box filter with fractional coverage) to exactly
// width x height. Four-channel pictures are averaged with their colour
// weighted by alpha, so transparent pixels do not darken the edges.
bool resampleArea(const RasterImage& in, int width, int height, RasterImage& out);

// Resizes without throwing; false when memory is short.
bool growBuffer(std::vector<uint8_t>& buffer, size_t bytes);

}  // namespace kiv
