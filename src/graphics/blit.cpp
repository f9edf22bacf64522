// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdint>

#include "graphics/draw.h"
#include "graphics/span.h"

namespace kiv {

namespace {

// A source rectangle and where it lands, after clipping.
struct BlitArea {
  int dstX = 0, dstY = 0, width = 0, height = 0, srcX = 0, srcY = 0;
};

// Clips once, up front: a zero size takes the whole picture, then the
// rectangle is cut to the picture's right and bottom, to its left and top,
// to the target's right and bottom, then to the target's top and left.
// False when nothing is left.
bool clipBlit(const Surface& src, int64_t limitW, int64_t limitH, int64_t dstX, int64_t dstY,
              int64_t width, int64_t height, int64_t srcX, int64_t srcY, BlitArea& out) {
  if (width == 0) width = src.width;
  if (height == 0) height = src.height;
  if (srcX + width > src.width) width = src.width - srcX;
  if (srcY + height > src.height) height = src.height - srcY;
  // A source rectangle that starts before the picture would read outside
  // it: its outside part is clipped away like the part left of the view.
  if (srcX < 0) {
    dstX -= srcX;
    width += srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    dstY -= srcY;
    height += srcY;
    srcY = 0;
  }
  if (dstX + width > limitW) width = limitW - dstX;
  if (dstY + height > limitH) height = limitH - dstY;
  if (dstY < 0) {
    srcY -= dstY;
    height += dstY;
    dstY = 0;
  }
  if (dstX < 0) {
    srcX -= dstX;
    width += dstX;
    dstX = 0;
  }
  if (width <= 0 || height <= 0) return false;
  out = BlitArea{static_cast<int>(dstX),   static_cast<int>(dstY), static_cast<int>(width),
                 static_cast<int>(height), static_cast<int>(srcX), static_cast<int>(srcY)};
  return true;
}

uint16_t pixelAt(const Surface& s, int x, int y) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
  return s.pixels[static_cast<size_t>(y) * s.width + x];
}

SpanRule ruleFor(const Surface& src, uint32_t mode, uint16_t keyedKey, uint16_t keyedAlphaKey,
                 int globalAlpha) {
  return spanRule(mode, src.hasAlpha(), mode == BlitKeyedAlpha ? keyedAlphaKey : keyedKey, globalAlpha);
}

const uint16_t* sourceRow(const Surface& src, const BlitArea& a, int row) {
  return src.pixels.data() + static_cast<size_t>(a.srcY + row) * src.width + a.srcX;
}

const uint8_t* alphaRow(const Surface& src, const BlitArea& a, int row) {
  if (!src.hasAlpha()) return nullptr;
  return src.alpha.data() + static_cast<size_t>(a.srcY + row) * src.width + a.srcX;
}

// In a quarter-turned view the destination is contiguous down a column, not
// along a row. Blocks of source columns are gathered row by row (reversed
// when the view runs upwards) so each column can take the contiguous span
// loops.
void drawColumns(const Surface& src, const BlitArea& a, uint16_t* origin, ptrdiff_t xs, ptrdiff_t ys,
                 const SpanRule& rule) {
  constexpr int Block = 8, Chunk = 128;
  uint16_t column[Block][Chunk];
  uint8_t columnAlpha[Block][Chunk];
  const bool withAlpha = src.hasAlpha();
  for (int c0 = 0; c0 < a.width; c0 += Block) {
    const int bw = std::min(Block, a.width - c0);
    for (int r0 = 0; r0 < a.height; r0 += Chunk) {
      const int n = std::min(Chunk, a.height - r0);
      for (int k = 0; k < n; ++k) {
        const int at = ys > 0 ? k : n - 1 - k;
        const uint16_t* sp = sourceRow(src, a, r0 + k) + c0;
        for (int j = 0; j < bw; ++j) column[j][at] = sp[j];
        if (withAlpha) {
          const uint8_t* ap = alphaRow(src, a, r0 + k) + c0;
          for (int j = 0; j < bw; ++j) columnAlpha[j][at] = ap[j];
        }
      }
      for (int j = 0; j < bw; ++j) {
        uint16_t* first = origin + (a.dstX + c0 + j) * xs + (a.dstY + r0) * ys;
        if (ys < 0) first -= n - 1;
        drawSpan(first, 1, column[j], withAlpha ? columnAlpha[j] : nullptr, n, rule);
      }
    }
  }
}

// Draws the clipped area with pixel strides xs, ys from the destination
// origin.
void drawArea(const Surface& src, const BlitArea& a, uint16_t* origin, ptrdiff_t xs, ptrdiff_t ys,
              const SpanRule& rule) {
  if (rule.kind == SpanKind::Nothing) return;
  if (xs != 1 && (ys == 1 || ys == -1)) {
    drawColumns(src, a, origin, xs, ys, rule);
    return;
  }
  uint16_t* row0 = origin + a.dstX * xs + a.dstY * ys;
  for (int r = 0; r < a.height; ++r)
    drawSpan(row0 + r * ys, xs, sourceRow(src, a, r), alphaRow(src, a, r), a.width, rule);
}

}  // namespace

namespace {

int blitBy(const Surface& source, Display& display, int dstX, int dstY, int width, int height, int srcX,
           int srcY, const SpanRule& rule) {
  BlitArea a;
  if (display.viewOrigin == nullptr ||
      !clipBlit(source, display.viewWidth, display.viewHeight, dstX, dstY, width, height, srcX, srcY, a))
    return 1;
  drawArea(source, a, display.viewOrigin, display.viewXStep / 2, display.viewYStep / 2, rule);
  return 1;
}

}  // namespace

int blit(const Surface& source, Display& display, int dstX, int dstY, int width, int height, int srcX,
         int srcY, uint32_t mode, int globalAlpha) {
  if (!source.hasPixels()) return 0;
  return blitBy(source, display, dstX, dstY, width, height, srcX, srcY,
                ruleFor(source, mode, source.pixels[0], pixelAt(source, srcX, srcY), globalAlpha));
}

int blitKeyedBy(const Surface& source, Display& display, int dstX, int dstY, int width, int height,
                int srcX, int srcY, uint16_t key, int globalAlpha) {
  if (!source.hasPixels()) return 0;
  return blitBy(source, display, dstX, dstY, width, height, srcX, srcY,
                ruleFor(source, BlitKeyed, key, key, globalAlpha));
}

int blitEnlarged(const Surface& source, Display& display, int factor, int dstX, int dstY, int width,
                 int height, int srcX, int srcY, uint32_t mode, int globalAlpha) {
  if (!source.hasPixels()) return 0;
  if (factor < 2 || factor > MaxEnlargement) return 0;
  const SpanRule rule =
      ruleFor(source, mode, source.pixels[0], pixelAt(source, srcX, srcY), globalAlpha);
  BlitArea a;
  if (display.viewOrigin == nullptr || rule.kind == SpanKind::Nothing ||
      !clipBlit(source, display.viewWidth / factor, display.viewHeight / factor, dstX, dstY, width,
                height, srcX, srcY, a))
    return 1;
  const ptrdiff_t xs = display.viewXStep / 2;
  const ptrdiff_t ys = display.viewYStep / 2;
  // The span is widened through a small buffer in chunks so the enlarged
  // rows go through the same span loops as every other blit.
  constexpr int Chunk = 128;
  uint16_t wide[MaxEnlargement * Chunk];
  uint8_t wideAlpha[MaxEnlargement * Chunk];
  for (int r = 0; r < a.height; ++r) {
    const uint16_t* src = sourceRow(source, a, r);
    const uint8_t* alpha = alphaRow(source, a, r);
    uint16_t* dst = display.viewOrigin + factor * a.dstX * xs + factor * (a.dstY + r) * ys;
    for (int c = 0; c < a.width; c += Chunk) {
      const int n = std::min(Chunk, a.width - c);
      for (int i = 0; i < n; ++i) {
        std::fill_n(wide + factor * i, factor, src[c + i]);
        if (alpha) std::fill_n(wideAlpha + factor * i, factor, alpha[c + i]);
      }
      uint16_t* d = dst + factor * c * xs;
      for (int k = 0; k < factor; ++k)
        drawSpan(d + k * ys, xs, wide, alpha ? wideAlpha : nullptr, factor * n, rule);
    }
  }
  return 1;
}

int blitOnto(Surface& destination, const Display* display, const Surface& source, int dstX, int dstY,
             int width, int height, int srcX, int srcY, uint32_t mode, int globalAlpha) {
  if (display == nullptr || !destination.hasPixels()) return 0;
  if (!source.hasPixels()) return 1;
  const uint16_t key = pixelAt(source, srcX, srcY);
  const SpanRule rule = ruleFor(source, mode, key, key, globalAlpha);
  BlitArea a;
  if (!clipBlit(source, destination.width, destination.height, dstX, dstY, width, height, srcX, srcY, a))
    return 1;
  drawArea(source, a, destination.pixels.data(), 1, destination.width, rule);
  return 1;
}

}  // namespace kiv
