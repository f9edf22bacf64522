// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "graphics/draw.h"
#include "graphics/pixel.h"

namespace kiv {

// Copies, scales, warps, mirrors and rotates surfaces of 16-bit pixels that may carry an 8-bit
// alpha plane. Each operation refuses a source without pixels, sizes the destination before
// writing to it, and returns 1 on success or 0 on failure. The alpha plane is sized after the
// pixels, since its length follows theirs. Scaling, warping and rotation take the nearest source
// pixel, using steps with 8 fractional bits. The integer helper below truncates and gives -1 for a
// zero divisor or a result beyond int, which the box fitting treats as "too wide".
int mulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const int64_t r = static_cast<int64_t>(a) * b / c;
  return r < INT_MIN || r > INT_MAX ? -1 : static_cast<int>(r);
}

// Tries the full box height first and falls back to the full width. For 400x300 in a 100x100 box
// the width would be 133, so the result is 100 wide and 300 * 100 / 400 = 75 high.
void fitIntoBox(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  const int w = mulDiv(width, boxHeight, height);
  if (w >= 0 && w <= boxWidth) {
    outWidth = w;
    outHeight = boxHeight;
  } else {
    outWidth = boxWidth;
    outHeight = mulDiv(height, boxWidth, width);
  }
  // A very long, thin picture would round to nothing and then divide by
  // zero in the sampler; it keeps one pixel instead.
  if (boxWidth > 0 && boxHeight > 0) {
    // A 1000x2 picture in a 100x100 box gets height 2 * 100 / 1000 = 0, raised to 1 here. A -1
    // from mulDiv is raised the same way.
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
  }
}

namespace {

// Rows follow each other without padding. Nothing is checked, so callers clip x and y first.
size_t index(const Surface& s, int x, int y) { return static_cast<size_t>(y) * s.width + x; }

// Both bytes of every pixel get the low byte of fill: 0x1234 would be stored as 0x3434.
void fillBytes(Surface& s, int fill) {
  std::memset(s.pixels.data(), fill & 0xFF, s.pixels.size() * sizeof(uint16_t));
}

// Pixels and alpha stay in step through the samplers: both come from the
// same source position.
struct Sampler {
  const Surface& src;
  Surface& dst;
  // Set only when both surfaces have an alpha plane, as take() then indexes both.
  bool alpha;
  void take(size_t to, size_t from) const {
    dst.pixels[to] = src.pixels[from];
    if (alpha) dst.alpha[to] = src.alpha[from];
  }
};

}  // namespace

int copySurface(Surface& destination, const Surface& source, int width, int height, int srcX, int srcY,
                int fill) {
  if (!source.hasPixels()) return 0;
  // All four values zero ask for a copy of the whole source; fill plays no part then.
  if (width == 0 && height == 0 && srcX == 0 && srcY == 0) {
    if (!sizeSurface(destination, source.width, source.height)) return 0;
    destination.pixels = source.pixels;
    destination.alphaSize = 0;
    if (source.hasAlpha()) {
      if (!sizeAlphaPlane(destination)) return 0;
      std::copy_n(source.alpha.begin(), destination.alphaSize, destination.alpha.begin());
    }
    return 1;
  }
  // The size is limited by the source's size, not by what remains after srcX and srcY, so a crop
  // can still hang over an edge.
  if (!sizeSurface(destination, std::min(width, source.width), std::min(height, source.height)))
    return 0;
  if (fill != 0) fillBytes(destination, fill);
  const bool withAlpha = source.hasAlpha();
  destination.alphaSize = 0;
  if (withAlpha) {
    if (!sizeAlphaPlane(destination)) return 0;
    // Parts of the crop outside the source keep alpha 0.
    std::fill_n(destination.alpha.begin(), destination.alphaSize, uint8_t{0});
  }
  // Only the part of the crop that lies inside the source is copied, so a
  // crop reaching past the source's right or left edge reads nothing
  // outside it.
  const int fromX = std::max(srcX, 0);
  // With a source 100 wide, srcX 80 and width 50, columns 80 to 99 land in 0 to 19 and the other
  // 30 keep the fill. With srcX -10, source column 0 lands in column 10.
  const int toX = std::min(srcX + destination.width, source.width);
  const int rows = std::min(destination.height, source.height - srcY);
  // A negative srcY skips that many destination rows, so srcY + i starts at source row 0.
  for (int i = std::max(0, -srcY); i < rows && fromX < toX; ++i) {
    const size_t s = index(source, fromX, srcY + i);
    const size_t d = index(destination, fromX - srcX, i);
    std::copy_n(source.pixels.begin() + s, toX - fromX, destination.pixels.begin() + d);
    if (withAlpha) std::copy_n(source.alpha.begin() + s, toX - fromX, destination.alpha.begin() + d);
  }
  return 1;
}

int scaleSurface(Surface& destination, const Surface& source, int width, int height, bool fit) {
  if (!source.hasPixels()) return 0;
  int tw = width, th = height;
  if (fit) {
    fitIntoBox(source.width, source.height, width, height, tw, th);
  } else {
    // Without fit, a zero keeps the source's size on that axis alone, so the proportions may
    // change.
    if (tw == 0) tw = source.width;
    if (th == 0) th = source.height;
  }
  return scaleSurfaceRows(destination, source, tw, th, 0, th);
}

// Draws only the rows from firstRow on of the picture scaled to tw x th. The steps come from the
// full th, so bands drawn separately match the same rows of a whole scaling.
int scaleSurfaceRows(Surface& destination, const Surface& source, int tw, int th, int firstRow,
                     int rows) {
  if (!source.hasPixels() || !sizeSurface(destination, tw, rows)) return 0;
  // Compared with th - rows because firstRow + rows could overflow. The destination is already
  // sized here, hence the reset.
  if (firstRow < 0 || th <= 0 || firstRow > th - rows) {
    resetSurface(destination, false);
    return 0;
  }
  const bool withAlpha = source.hasAlpha();
  destination.alphaSize = 0;
  if (withAlpha && !sizeAlphaPlane(destination)) return 0;
  // Rounding the step down keeps the last sample inside the source: 100 columns scaled to 30 give
  // step 853, and column 29 reads (29 * 853) >> 8 = 96.
  const int64_t xStep = (int64_t{source.width} << 8) / tw;
  const int64_t yStep = (int64_t{source.height} << 8) / th;
  const Sampler sample{source, destination, withAlpha};
  for (int y = 0; y < rows; ++y) {
    const int sy = static_cast<int>((int64_t{firstRow + y} * yStep) >> 8);
    for (int x = 0; x < tw; ++x)
      sample.take(index(destination, x, y), index(source, static_cast<int>((x * xStep) >> 8), sy));
  }
  return 1;
}

// Corners 0 and 1 are the top left and right, 2 and 3 the bottom left and right. Only shapes with
// level top and bottom edges or with upright sides are drawn. Coordinates count from the
// destination's origin, not from the smallest corner.
int warpSurface(Surface& destination, const Surface& source, int x0, int y0, int x1, int y1, int x2,
                int y2, int x3, int y3, int fill, bool reflect, bool withAlpha) {
  if (!source.hasPixels()) return 0;
  const int W = std::max({x0, x1, x2, x3});
  const int Y = std::max({y0, y1, y2, y3});
  // Corner sets that would overflow the arithmetic or give no picture.
  constexpr int Limit = 1 << 20;
  if (W <= 0 || Y < 0 || W > Limit || Y > Limit || std::min({x0, x1, x2, x3}) < -Limit ||
      std::min({y0, y1, y2, y3}) < -Limit)
    return 0;
  // Y is itself a row, hence the 1. With Y = 99 and reflect, n is 100, R is 50 and 150 rows are
  // worked on; the last is dropped at the end.
  const int n = Y + 1;
  const int R = reflect ? n >> 1 : 0;
  const int rows = n + R;
  if (!sizeSurface(destination, W, rows)) return 0;
  fillBytes(destination, fill);
  destination.alphaSize = 0;
  if (withAlpha) {
    if (!sizeAlphaPlane(destination)) return 0;
    std::fill_n(destination.alpha.begin(), destination.alphaSize, uint8_t{0});
  }
  auto put = [&](int x, int y, uint16_t pixel) {
    const size_t at = index(destination, x, y);
    destination.pixels[at] = pixel;
    if (withAlpha) destination.alpha[at] = AlphaOpaque;
  };
  // Reads back what was drawn, so a reflection must come after the picture rows it mirrors.
  auto pixel = [&](int x, int y) { return destination.pixels[index(destination, x, y)]; };
  constexpr uint32_t ReflectionShade = 20;  // 5/8

  // Level edges: each destination row is one source row squeezed between the slanting sides.
  if (y0 == y1 && y2 == y3) {
    const int64_t fl = (int64_t{x2 - x0} << 8) / n;
    const int64_t fr = (int64_t{x3 - x1} << 8) / n;
    const int64_t fs = (int64_t{source.height} << 8) / n;
    auto spanOf = [&](int i, int& xl, int& xr) {
      xl = x0 + static_cast<int>((i * fl) >> 8);
      xr = x1 + static_cast<int>((i * fr) >> 8);
    };
    for (int i = 0; i < n; ++i) {
      int xl, xr;
      spanOf(i, xl, xr);
      // Both ends belong to the span; where the sides have crossed, the row keeps the fill.
      const int m = xr - xl + 1;
      if (m <= 0) continue;
      const uint16_t* srcRow = source.pixels.data() + index(source, 0, static_cast<int>((i * fs) >> 8));
      // Taken from the unclipped span, so clipping cuts the picture without shifting it.
      const int64_t cs = (int64_t{source.width} << 8) / m;
      // Columns outside [0, W) are not written.
      for (int j = std::max(0, -xl); j < m && xl + j < W; ++j) put(xl + j, i, srcRow[(j * cs) >> 8]);
    }
    // Row n + k mirrors row n - 1 - k. R - 1 rows are enough because the final height is n + R -
    // 1; without reflect the loop never runs.
    for (int k = 0; k <= R - 2; ++k) {
      int xl, xr;
      spanOf(n - 1 - k, xl, xr);
      for (int x = std::max(xl, 0); x <= xr && x < W; ++x)
        put(x, n + k, darken565(pixel(x, n - 1 - k), ReflectionShade));
    }
  } else if (x0 == x2 && x1 == x3) {
    // Upright sides: each destination column is one source column, stretched between the slanting
    // top and bottom.
    const int64_t ft = (int64_t{y1 - y0} << 8) / W;
    const int64_t fb = (int64_t{y3 - y2} << 8) / W;
    const int64_t fs = (int64_t{source.width} << 8) / W;
    for (int i = 0; i < W; ++i) {
      const int yt = y0 + static_cast<int>((i * ft) >> 8);
      const int yb = y2 + static_cast<int>((i * fb) >> 8);
      const int m = yb - yt + 1;
      if (m <= 0) continue;
      const int sx = static_cast<int>((i * fs) >> 8);
      const int64_t rs = (int64_t{source.height} << 8) / m;
      // Rows outside the picture are not written.
      for (int j = std::max(0, -yt); j < m && yt + j < rows; ++j)
        put(i, yt + j, source.pixels[index(source, sx, static_cast<int>((j * rs) >> 8))]);
      // Starts under this column's own bottom edge, so the reflection follows the slant.
      for (int k = 0; k < R && yb + 1 + k < rows; ++k) {
        if (yb - k < 0 || yb + 1 + k < 0) continue;
        put(i, yb + 1 + k, darken565(pixel(i, yb - k), ReflectionShade));
      }
    }
  } else {
    destination.width = destination.height = 0;
    destination.alphaSize = 0;
    return 0;
  }
  // Dropping the last row leaves the others in place, as rows are stored in order. With Y = 0
  // nothing remains and the call returns 0.
  destination.height = n + R - 1;
  destination.pixels.resize(static_cast<size_t>(W) * destination.height);
  if (withAlpha) {
    // The alpha vector keeps its longer length; alphaSize alone tells how much of it counts.
    destination.alphaSize = static_cast<uint32_t>(destination.pixels.size());
  } else if (!destination.pixels.empty()) {
    // A later keyed blit treats the fill colour as transparent.
    destination.pixels[0] = static_cast<uint16_t>(fill);
  }
  return destination.height > 0 ? 1 : 0;
}

int makeReflection(Surface& destination, const Surface& source, int rows) {
  if (!source.hasPixels()) return 0;
  // Zero asks for a third of the source: 300 rows give a strip of 100.
  if (rows == 0) rows = source.height / 3;
  // A strip taller than its source has nothing to mirror below the top.
  rows = std::min(rows, source.height);
  if (!sizeSurface(destination, source.width, rows)) return 0;
  if (!sizeAlphaPlane(destination)) return 0;
  for (int r = 0; r < rows; ++r)
    std::copy_n(source.pixels.begin() + index(source, 0, source.height - 1 - r), source.width,
                destination.pixels.begin() + index(destination, 0, r));
  constexpr uint8_t ReflectionLevel = 20;
  // One level for the whole strip; the source's own alpha is not used.
  std::fill_n(destination.alpha.begin(), destination.alphaSize, ReflectionLevel);
  return 1;
}

int rotateSurface(Surface& destination, const Surface& source, int degrees, int fill) {
  if (!source.hasPixels()) return 0;
  const double theta = degrees * M_PI * (1.0 / 180.0);
  const float c = static_cast<float>(std::cos(theta));
  const float s = static_cast<float>(std::sin(theta));
  const int cf = static_cast<int>(c * 256);
  const int sf = static_cast<int>(s * 256);
  const float w = static_cast<float>(source.width);
  const float h = static_cast<float>(source.height);
  // The corners turned about the source's top left; their extremes give the destination's size,
  // and minX and minY its offset.
  const int xs[4] = {0, static_cast<int>(w * c), static_cast<int>(-h * s),
                     static_cast<int>(w * c - h * s)};
  const int ys[4] = {0, static_cast<int>(w * s), static_cast<int>(h * c),
                     static_cast<int>(w * s + h * c)};
  const int minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const int minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  if (!sizeSurface(destination, maxX - minX, maxY - minY)) return 0;
  fillBytes(destination, fill);
  const bool withAlpha = source.hasAlpha();
  destination.alphaSize = 0;
  if (withAlpha) {
    if (!sizeAlphaPlane(destination)) return 0;
    // Outside the rotated picture nothing shows.
    std::fill_n(destination.alpha.begin(), destination.alphaSize, uint8_t{0});
  }
  const Sampler sample{source, destination, withAlpha};
  for (int y = 0; y < destination.height; ++y) {
    const int64_t Y = y + minY;
    for (int x = 0; x < destination.width; ++x) {
      const int64_t X = x + minX;
      // Turns each destination pixel back into the source, so no holes appear. At 90 degrees cf is
      // 0 and sf 256, so X = -1, Y = 0 reads source column 0, row 1. The shift rounds down, so a
      // position just below zero becomes -1 and is rejected.
      const int64_t sx = (X * cf + Y * sf) >> 8;
      const int64_t sy = (Y * cf - X * sf) >> 8;
      if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height)
        sample.take(index(destination, x, y), index(source, static_cast<int>(sx), static_cast<int>(sy)));
    }
  }
  return 1;
}

}  // namespace kiv
