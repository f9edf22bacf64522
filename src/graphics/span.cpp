// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/span.h"

#include <cstring>

#include "graphics/display.h"
#include "graphics/pixel.h"

namespace kiv {

// Turns a blit mode into a rule for one row and applies it to RGB565 pixels. spanRule chooses the
// kind once, so the row loops never look at the mode; an alpha plane takes precedence over the
// mode, and only BlitKeyedAlpha then keeps the key test. drawSpan sends contiguous rows to the
// tight loops and the others to drawSpanReference, so a change to one kind's arithmetic has to be
// made in both paths.
SpanRule spanRule(uint32_t mode, bool hasAlpha, uint16_t key, int globalAlpha) {
  SpanRule rule;
  rule.key = key;
  rule.level = static_cast<uint32_t>(globalAlpha);
  if (hasAlpha) {
    rule.kind = mode == BlitKeyedAlpha ? SpanKind::KeyedAlpha : SpanKind::Alpha;
  } else if (mode == BlitCopy) {
    rule.kind = SpanKind::Copy;
  } else if (mode == BlitBlend) {
    rule.kind = SpanKind::Blend;
  } else if (mode == BlitKeyed) {
    rule.kind = SpanKind::Keyed;
  }
  return rule;
}

namespace {

// Skip at level 0, copy at 32, blend in between.
inline void put(uint16_t& d, uint16_t s, uint32_t level) {
  if (level == 0) return;
  d = level == AlphaOpaque ? s : blend565(s, d, level);
}

}  // namespace

void drawSpanReference(uint16_t* dst, ptrdiff_t dstStep, const uint16_t* src, const uint8_t* alpha,
                       int n, const SpanRule& rule) {
  // Only dst is strided: src and alpha are read one after another by i. A dstStep equal to the
  // picture's row length therefore writes the span down a column.
  for (int i = 0; i < n; ++i, dst += dstStep) {
    const uint16_t s = src[i];
    switch (rule.kind) {
      case SpanKind::Nothing: return;
      case SpanKind::Copy: *dst = s; break;
      case SpanKind::Blend: *dst = blend565(s, *dst, rule.level); break;
      case SpanKind::Keyed:
        // This break leaves the switch, not the loop, so dst still advances and later pixels stay
        // aligned with their sources.
        if (s == rule.key) break;
        *dst = rule.level == AlphaOpaque ? s : blend565(s, *dst, rule.level);
        break;
      case SpanKind::KeyedAlpha:
        if (s == rule.key) break;
        put(*dst, s, combinedLevel(alpha[i], rule.level));
        break;
      case SpanKind::Alpha: put(*dst, s, combinedLevel(alpha[i], rule.level)); break;
    }
  }
}

namespace {

// The blend gives d at level 0 and s at level 32 exactly, so skipping and
// copying become levels and the loops need no branches. All operands are
// 32-bit so the compiler keeps the lanes wide.
KIV_PIXEL_LOOP void blendContiguous(uint16_t* __restrict dst, const uint16_t* __restrict src, int n,
                                    uint32_t level) {
  for (int i = 0; i < n; ++i) dst[i] = blend565(src[i], dst[i], level);
}

KIV_PIXEL_LOOP void keyedContiguous(uint16_t* __restrict dst, const uint16_t* __restrict src, int n,
                                    uint32_t key, uint32_t level) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    // A key pixel gets level 0, which writes the destination's own value back, so key pixels are
    // stored to as well.
    dst[i] = blend565(static_cast<uint16_t>(s), dst[i], s == key ? 0u : level);
  }
}

KIV_PIXEL_LOOP void alphaContiguous(uint16_t* __restrict dst, const uint16_t* __restrict src,
                                    const uint8_t* __restrict alpha, int n, uint32_t level) {
  for (int i = 0; i < n; ++i) dst[i] = blend565(src[i], dst[i], combinedLevel(alpha[i], level));
}

KIV_PIXEL_LOOP void keyedAlphaContiguous(uint16_t* __restrict dst, const uint16_t* __restrict src,
                                         const uint8_t* __restrict alpha, int n, uint32_t key,
                                         uint32_t level) {
  for (int i = 0; i < n; ++i) {
    const uint32_t s = src[i];
    // Multiplying by the comparison keeps the loop free of branches.
    const uint32_t a = combinedLevel(alpha[i], level) * (s != key);
    dst[i] = blend565(static_cast<uint16_t>(s), dst[i], a);
  }
}

}  // namespace

void drawSpan(uint16_t* dst, ptrdiff_t dstStep, const uint16_t* src, const uint8_t* alpha, int n,
              const SpanRule& rule) {
  // The n <= 0 test matters beyond speed: a negative n cast to size_t for memmove would become a
  // huge byte count. The reference loop simply runs zero times.
  if (dstStep != 1 || n <= 0) {
    drawSpanReference(dst, dstStep, src, alpha, n, rule);
    return;
  }
  switch (rule.kind) {
    case SpanKind::Nothing: return;
    // memmove allows the two rows to overlap; the loops below declare their pointers __restrict
    // and so need rows that do not.
    case SpanKind::Copy: std::memmove(dst, src, static_cast<size_t>(n) * sizeof(uint16_t)); return;
    case SpanKind::Blend: blendContiguous(dst, src, n, rule.level); return;
    case SpanKind::Keyed: keyedContiguous(dst, src, n, rule.key, rule.level); return;
    // alpha is read for the two alpha kinds alone, so the other kinds work without a plane.
    case SpanKind::Alpha: alphaContiguous(dst, src, alpha, n, rule.level); return;
    case SpanKind::KeyedAlpha: keyedAlphaContiguous(dst, src, alpha, n, rule.key, rule.level); return;
  }
}

}  // namespace kiv
