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

  // Kept between calls: a keyboard draws dozens of these a frame.
  thread_local std::vector<int> columns;
  thread_local std::vector<uint16_t> row;
  thread_local std::vector<uint8_t> rowAlpha;
  const int n = x1 - x0;
  columns.resize(n);
  row.resize(n);
  rowAlpha.resize(source.hasAlpha() ? n : 0);
  for (int x = x0; x < x1; ++x) columns[x - x0] = sx0 + sourceIndex(x - dstX, sw, dstWidth, edge);
  // The stretched middle repeats its rows: one gathered row serves them all.
  int gathered = -1;
  for (int y = y0; y < y1; ++y) {
    const int sy = sy0 + sourceIndex(y - dstY, sh, dstHeight, edge);
    if (sy != gathered) {
      const uint16_t* pixels = source.pixels.data() + sy * stride;
      for (int i = 0; i < n; ++i) row[i] = pixels[columns[i]];
      if (!rowAlpha.empty()) {
        const uint8_t* alpha = source.alpha.data() + sy * stride;
        for (int i = 0; i < n; ++i) rowAlpha[i] = alpha[columns[i]];
      }
      gathered = sy;
    }
    drawSpan(destination.pixels.data() + static_cast<size_t>(y) * destination.width + x0, 1, row.data(),
             rowAlpha.empty() ? nullptr : rowAlpha.data(), n, rule);
  }
  return 1;
}

}  // namespace kiv
