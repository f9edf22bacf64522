// SPDX-License-Identifier: GPL-3.0-or-later
// One row of a blit: how each source pixel of a span lands on the
// destination. drawSpanReference follows the rules pixel by pixel with
// branches and is the definition; drawSpan gives the same result, with
// branch-free loops the compiler can vectorise for contiguous destinations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv {

enum class SpanKind : uint8_t {
  Nothing,     // an unknown mode without an alpha plane
  Copy,        // every pixel copied
  Blend,       // every pixel blended at the global level
  Keyed,       // key pixels skipped, the rest copied or blended
  Alpha,       // per-pixel alpha times the global level
  KeyedAlpha,  // key pixels skipped, the rest by per-pixel alpha
};

struct SpanRule {
  SpanKind kind = SpanKind::Nothing;
  uint16_t key = 0;
  uint32_t level = 32;  // the global level
};

// The rule for a blit mode; hasAlpha tells whether the source has a plane.
SpanRule spanRule(uint32_t mode, bool hasAlpha, uint16_t key, int globalAlpha);

// n source pixels (and alpha bytes, for the alpha kinds) onto dst, whose
// pixels are dstStep pixels apart.
void drawSpanReference(uint16_t* dst, ptrdiff_t dstStep, const uint16_t* src, const uint8_t* alpha,
                       int n, const SpanRule& rule);
void drawSpan(uint16_t* dst, ptrdiff_t dstStep, const uint16_t* src, const uint8_t* alpha, int n,
              const SpanRule& rule);

}  // namespace kiv
