// SPDX-License-Identifier: GPL-3.0-or-later
// The decoders behind loadImage. Each reads a picture from memory into 8-bit
// channels at the size the fit asks for or larger (the JPEG decoder scales
// while decoding); the caller resamples the rest. Decoders keep no state and
// never let a library error unwind through C++ frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "graphics/image_load.h"

namespace kiv {

enum class ImageFormat { Unknown, Jpeg, Png, Bmp };

ImageFormat sniffImageFormat(const uint8_t* data, size_t size);

// Decoded samples are written in full before they are read, so their
// buffers skip the zero-filling a plain vector would do.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using SampleBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// Rows packed; channels 3 (R, G, B) or 4 (R, G, B, A, not premultiplied).
struct RasterImage {
  int width = 0;
  int height = 0;
  int channels = 0;
  SampleBuffer data;
};

// Turns a picture's own size into the size wanted; false refuses the
// picture (too large, empty).
struct FitTarget {
  int fitMode = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  ImageLimits limits;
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

// A picture whose decoding would hold more than this at once is refused from
// its header, whatever size it claims: a few kilobytes of file can ask a
// decoder for hundreds of megabytes.
constexpr size_t MaxDecodeBytes = 32u * 1024 * 1024;

// What loadImage holds beside the decoder's own buffers: the decoded
// width x height samples and, when the target differs, the resample's rows,
// tables and result.
size_t samplesCost(int width, int height, int channels, int targetWidth, int targetHeight);

// Area-averaging resample (a box filter with fractional coverage) to exactly
// width x height. Four-channel pictures are averaged with their colour
// weighted by alpha, so transparent pixels do not darken the edges; that
// weighting is done in place, so a four-channel `in` is spent.
bool resampleArea(RasterImage& in, int width, int height, RasterImage& out);

// Resizes without throwing; false when memory is short.
bool growBuffer(SampleBuffer& buffer, size_t bytes);

}  // namespace kiv
