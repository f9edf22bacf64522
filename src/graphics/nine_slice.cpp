// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/draw.h"
#include "graphics/span.h"

namespace kiv {

namespace {

// Where destination pixel i of size to reads, in a source run of size from
// whose edge pixels at either end keep their size.
int sourceIndex(int i, int from, int to, int edge) {
  const int sourceEdge = std::min(edge, from / 2);
  const int targetEdge = std::min(sourceEdge, to / 2);
  if (i < targetEdge) return i;
  if (i >= to - targetEdge) return from - (to - i);
  const int sourceMiddle = from - 2 * sourceEdge, targetMiddle = to - 2 * targetEdge;
  if (sourceMiddle <= 0) return std::min(sourceEdge, from - 1);
  return sourceEdge + static_cast<int>(int64_t{i - targetEdge} * sourceMiddle / targetMiddle);
}

}  // namespace

int blitNineSlice(Surface& destination, const Surface& source, int srcX, int srcY, int srcWidth,
                  int srcHeight, int edge, int dstX, int dstY, int dstWidth, int dstHeight,
                  uint32_t mode, int globalAlpha) {
  if (!destination.hasPixels() || !source.hasPixels()) return 0;
  // The source rectangle is cut to the picture, the destination to the Surface.
  const int sx0 = std::clamp(srcX, 0, source.width), sy0 = std::clamp(srcY, 0, source.height);
  const int sw = std::min(srcX + srcWidth, source.width) - sx0;
  const int sh = std::min(srcY + srcHeight, source.height) - sy0;
  const int x0 = std::max(dstX, 0), x1 = std::min(int64_t{dstX} + dstWidth, int64_t{destination.width});
  const int y0 = std::max(dstY, 0),
            y1 = std::min(int64_t{dstY} + dstHeight, int64_t{destination.height});
  if (sw <= 0 || sh <= 0 || x0 >= x1 || y0 >= y1) return 1;
  const size_t stride = static_cast<size_t>(source.width);
  const SpanRule rule =
      spanRule(mode, source.hasAlpha(), source.pixels[sy0 * stride + sx0], globalAlpha);
  if (rule.kind == SpanKind::Nothing) return 1;

  // Kept between calls: a keyboard draws dozens of these a frame. A row is
  // gathered run by run, a run being one source column repeated.
  struct Run {
    int column, length;
  };
  thread_local std::vector<Run> runs;
  thread_local std::vector<uint16_t> row;
  thread_local std::vector<uint8_t> rowAlpha;
  const int n = x1 - x0;
  runs.clear();
  const bool across = sw != dstWidth;  // stretched across, else drawn as it is
  for (int x = x0; across && x < x1; ++x) {
    const int column = sx0 + sourceIndex(x - dstX, sw, dstWidth, edge);
    if (!runs.empty() && runs.back().column == column)
      ++runs.back().length;
    else
      runs.push_back({column, 1});
  }
  row.resize(n);
  rowAlpha.resize(source.hasAlpha() ? n : 0);
  uint16_t* const gather = row.data();
  uint8_t* const gatherAlpha = rowAlpha.empty() ? nullptr : rowAlpha.data();
  // The stretched middle repeats its rows: one gathered row serves them all.
  int gathered = -1;
  SpanRule rowRule = rule;
  const uint16_t* drawn = gather;
  const uint8_t* drawnAlpha = gatherAlpha;
  for (int y = y0; y < y1; ++y) {
    const int sy = sy0 + sourceIndex(y - dstY, sh, dstHeight, edge);
    if (sy != gathered) {
      const uint16_t* pixels = source.pixels.data() + sy * stride;
      const uint8_t* alpha = source.hasAlpha() ? source.alpha.data() + sy * stride : nullptr;
      if (!across) {
        drawn = pixels + sx0 + (x0 - dstX);
        drawnAlpha = alpha != nullptr ? alpha + sx0 + (x0 - dstX) : nullptr;
      } else {
        int at = 0;
        for (const Run& run : runs) {
          const uint16_t pixel = pixels[run.column];
          for (int k = 0; k < run.length; ++k) gather[at + k] = pixel;
          if (alpha != nullptr)
            for (int k = 0; k < run.length; ++k) gatherAlpha[at + k] = alpha[run.column];
          at += run.length;
        }
        drawn = gather;
        drawnAlpha = gatherAlpha;
      }
      // A face's middle rows are opaque from edge to edge: copied, not blended.
      rowRule = rule;
      if (rule.kind == SpanKind::Alpha && rule.level == AlphaOpaque) {
        unsigned translucent = 0;  // a loop without an early exit, to vectorise
        for (int i = 0; i < n; ++i) translucent |= drawnAlpha[i] ^ AlphaOpaque;
        if (translucent == 0) rowRule.kind = SpanKind::Copy;
      }
      gathered = sy;
    }
    drawSpan(destination.pixels.data() + static_cast<size_t>(y) * destination.width + x0, 1, drawn,
             drawnAlpha, n, rowRule);
  }
  return 1;
}

int stretchNineSlice(Surface& destination, const Surface& source, int srcX, int srcY, int srcWidth,
                     int srcHeight, int edge, int width, int height) {
  if (!source.hasPixels() || srcX < 0 || srcY < 0 || srcWidth <= 0 || srcHeight <= 0 ||
      srcX + srcWidth > source.width || srcY + srcHeight > source.height ||
      !sizeSurface(destination, width, height))
    return 0;
  const bool withAlpha = source.hasAlpha();
  if (withAlpha && !sizeAlphaPlane(destination)) return 0;
  if (!withAlpha) destination.alphaSize = 0;
  const size_t stride = static_cast<size_t>(source.width);
  for (int y = 0; y < height; ++y) {
    const size_t from = (srcY + sourceIndex(y, srcHeight, height, edge)) * stride + srcX;
    const size_t to = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const size_t at = from + sourceIndex(x, srcWidth, width, edge);
      destination.pixels[to + x] = source.pixels[at];
      if (withAlpha) destination.alpha[to + x] = source.alpha[at];
    }
  }
  return 1;
}

}  // namespace kiv
