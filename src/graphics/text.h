// SPDX-License-Identifier: GPL-3.0-or-later
// Labels: a text rendered once into its own opaque Surface, then blitted.
// Pixel (0, 0) is always the background, so a keyed blit shows only glyphs.
#pragma once

#include <cstdint>
#include <string_view>

#include "graphics/font_library.h"
#include "graphics/surface.h"

namespace kiv {

// Format flags, the values the callers pass.
enum : uint32_t {
  TextLeft = 0x00,        // one block, breaks only at line ends
  TextCentre = 0x01,      // each line centred in the box
  TextWordBreak = 0x10,   // wrap at word boundaries to the box width
  TextSingleLine = 0x20,  // never break
  TextNoPrefix = 0x800,   // "&" is shown as itself; always in force
  // In a fixed box: what overflows its width, or its whole lines, is cut
  // and ends with "…"; only the lines kept are rendered.
  TextEndEllipsis = 0x8000,
  // The same for a path, shortened from its start: "…/Music/Album".
  TextPathEllipsis = 0x4000,
};

// Colours are 0x00BBGGRR.
constexpr uint32_t colourRef(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// The 5-5-5 rendering converted to RGB565: green's lowest bit is always 0.
constexpr uint16_t textPixel(uint8_t r, uint8_t g, uint8_t b) {
  const unsigned p555 = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  return static_cast<uint16_t>((p555 & 0x1F) | ((p555 & 0xFFE0) << 1));
}

// Renders text (UTF-8) in "Tahoma" with fontHeight the cell height (ascent +
// descent) in pixels. boxWidth 0 measures the text; otherwise the box is
// (boxWidth + extraWidth) x boxHeight and the text is clipped to it, or
// with an ellipsis flag cut to it (boxHeight 0: any number of lines). The
// Surface becomes the box width x (lines x fontHeight), RGB565, no alpha.
// Returns 1, or 0 when nothing could be rendered (bad sizes, no fonts);
// the Surface is then unchanged.
int renderText(Surface& surface, FontLibrary& fonts, int32_t fontHeight, int32_t weight,
               uint32_t textColour, std::string_view text, uint32_t format, int32_t boxWidth,
               int32_t boxHeight, int32_t extraWidth, uint32_t backColour);

}  // namespace kiv
