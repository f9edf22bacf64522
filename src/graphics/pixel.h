// SPDX-License-Identifier: GPL-3.0-or-later
// RGB565 pixels and the one blend every drawing operation uses.
#pragma once

#include <cstdint>

// The hot pixel loops are vectorised whatever the build's optimisation
// level. x86-64's baseline (SSE2) has no 32-bit lane multiply, so there they
// are also built for AVX2 and the loader picks what the processor runs.
#if defined(__GNUC__) && !defined(__clang__)
#define KIV_VECTORISE optimize("tree-vectorize", "vect-cost-model=dynamic")
#if defined(__x86_64__)
#define KIV_PIXEL_LOOP __attribute__((target_clones("avx2", "default"), KIV_VECTORISE))
#else
#define KIV_PIXEL_LOOP __attribute__((KIV_VECTORISE))
#endif
#else
#define KIV_PIXEL_LOOP
#endif

namespace kiv {

// The 33 alpha levels run from 0 (invisible) to this (opaque).
constexpr int AlphaOpaque = 32;

constexpr uint16_t rgb565(unsigned r, unsigned g, unsigned b) {
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The spread form keeps green in the upper half and red/blue in the lower
// half with gaps, so one multiply scales all three channels at once.
constexpr uint32_t SpreadMask = 0x07E0F81Fu;

constexpr uint32_t spread565(uint16_t x) { return (x | (uint32_t(x) << 16)) & SpreadMask; }
constexpr uint16_t fold565(uint32_t x) { return static_cast<uint16_t>(x | (x >> 16)); }

// s over d at level 0..32 in wrap-around unsigned arithmetic. Level 0 gives d
// and level 32 gives s exactly, so callers may use it without special cases.
constexpr uint16_t blend565(uint16_t s, uint16_t d, uint32_t level) {
  const uint32_t sp = spread565(s);
  const uint32_t dp = spread565(d);
  return fold565((dp + (((sp - dp) * level) >> 5)) & SpreadMask);
}

// x * factor / 32 per channel, as the fades and reflections darken.
constexpr uint16_t darken565(uint16_t x, uint32_t factor) {
  return fold565(((spread565(x) * factor) >> 5) & SpreadMask);
}

// The level of a pixel that has its own alpha, drawn at a global level.
constexpr uint32_t combinedLevel(uint32_t pixelAlpha, uint32_t globalAlpha) {
  return (pixelAlpha * globalAlpha) >> 5;
}

// An 8-bit alpha as one of the 33 levels: 255 -> 32, 7 -> 1, 0 -> 0.
constexpr uint8_t alphaLevel(uint8_t a8) { return static_cast<uint8_t>((a8 + 1) >> 3); }

}  // namespace kiv
