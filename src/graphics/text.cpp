// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/text.h"

#include <algorithm>
#include <array>
#include <string>

#include "graphics/text_ellipsis.h"
#include "graphics/text_layout.h"

namespace kiv {

namespace {

// Renders a text by laying it out, gathering its glyphs in an 8-bit coverage picture and, when
// colour glyphs occur, a 32-bit colour layer, and then reducing both to RGB565. Both pictures are
// scratch buffers of the font library with the same width and height, so one index addresses the
// same pixel in each and in the Surface. Layout positions are in 64ths of a pixel and are rounded
// when glyphs are placed.
constexpr int32_t MaxFontHeight = 1024;
constexpr int64_t MaxSide = 16384;
// Tighter than the side limit alone: at the full width of 16384, only 4096 rows fit.
constexpr int64_t MaxPixels = 64LL * 1024 * 1024;

struct Rgb {
  int r, g, b;
};

Rgb fromColourRef(uint32_t c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
          static_cast<int>((c >> 16) & 0xFF)};
}

// Puts a glyph's pixels (coverage or colour) at left, top of a picture
// width wide, clipped to it and to clipHeight, each through combine.
template <typename Pixel, typename Combine>
void drawGlyph(std::vector<Pixel>& picture, int width, int clipHeight, const std::vector<Pixel>& glyph,
               int glyphWidth, int glyphRows, int left, int top, Combine combine) {
  const int x0 = std::max(0, left), x1 = std::min(width, left + glyphWidth);
  const int y0 = std::max(0, top), y1 = std::min(clipHeight, top + glyphRows);
  for (int y = y0; y < y1; ++y) {
    // Biased by -left so that x indexes glyph and picture alike: with left = -3, x = 0 reads the
    // glyph's column 3.
    const Pixel* in = glyph.data() + static_cast<ptrdiff_t>(y - top) * glyphWidth - left;
    Pixel* out = picture.data() + static_cast<ptrdiff_t>(y) * width;
    for (int x = x0; x < x1; ++x) out[x] = combine(out[x], in[x]);
  }
}

// Coverage is kept as the strongest of overlapping glyphs, so touching
// glyphs never show a seam darker than either.
uint8_t strongest(uint8_t below, uint8_t glyph) { return std::max(below, glyph); }

// Colour glyphs go "over" what colour glyphs lie below them, premultiplied.
uint32_t over(uint32_t below, uint32_t glyph) {
  // The top byte is the glyph's alpha. Its channels are already multiplied by it, so only the
  // pixel below is scaled: 200 under a channel of 64 with alpha 128 gives 64 + 100 = 164. The loop
  // treats alpha the same way.
  const uint32_t keep = 255 - (glyph >> 24);
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t d = (below >> shift) & 0xFF, c = (glyph >> shift) & 0xFF;
    mixed |= std::min<uint32_t>(255, c + (d * keep + 127) / 255) << shift;
  }
  return mixed;
}

void rasterise(FontLibrary& fonts, std::vector<uint8_t>& coverage, std::vector<uint32_t>& colour,
               const TextLayout& layout, int width, int clipHeight, int lineHeight, bool centred,
               bool wantBold) {
  for (size_t n = 0; n < layout.lines.size(); ++n) {
    const TextLine& line = layout.lines[n];
    const int lineTop = static_cast<int>(n) * lineHeight;
    // Lines run downwards, so once one starts below the clip the rest do too.
    if (lineTop >= clipHeight) break;
    // Adding 32 rounds to the nearest pixel: 100 becomes 132 >> 6 = 2.
    const int32_t lineWidth = (line.width + 32) >> 6;
    // Negative for a line wider than the picture: 120 in 100 gives -10, and drawGlyph clips the
    // overhang on both sides.
    const int32_t offset = centred ? (width - lineWidth) / 2 : 0;
    for (const PlacedGlyph& g : line.glyphs) {
      const GlyphImage* image =
          fonts.glyphImage(*g.face, g.glyph, layout.emSize, needsEmbolden(*g.face, wantBold));
      if (image == nullptr) continue;
      const int originX = offset + ((g.x + 32) >> 6);
      // g.y counts upwards while picture rows count downwards, hence the subtraction.
      const int originY = lineTop + layout.baseline - ((g.y + 32) >> 6);
      const int left = originX + image->left, top = originY - image->top;
      if (image->colour.empty()) {
        drawGlyph(coverage, width, clipHeight, image->coverage, image->width, image->rows, left, top,
                  strongest);
        continue;
      }
      // The first colour glyph creates the layer, all transparent; an empty layer tells renderText
      // that there is nothing to blend.
      if (colour.empty()) colour.assign(coverage.size(), 0);
      drawGlyph(colour, width, clipHeight, image->colour, image->width, image->rows, left, top, over);
    }
  }
}

// The colour layer over the shaded text, each channel mixed in 8 bits and
// then reduced like the text's own pixels.
void blendColour(const std::vector<uint32_t>& colour, const std::vector<uint8_t>& coverage, Rgb fg,
                 Rgb bg, std::vector<uint16_t>& pixels) {
  for (size_t i = 0; i < colour.size(); ++i) {
    const uint32_t src = colour[i];
    if (src == 0) continue;
    // The shaded text is mixed again from its coverage, because pixels already holds the reduced
    // colours.
    const int keep = 255 - static_cast<int>(src >> 24), c = coverage[i];
    auto under = [c](int from, int to) { return from + ((to - from) * c + 127) / 255; };
    auto mix = [&](int shift, int base) {
      const int value = static_cast<int>((src >> shift) & 0xFF) + (base * keep + 127) / 255;
      return static_cast<uint8_t>(std::min(255, value));
    };
    // The layer holds red at bit 16 and blue at bit 0, the reverse of the text colour's order.
    pixels[i] =
        textPixel(mix(16, under(bg.r, fg.r)), mix(8, under(bg.g, fg.g)), mix(0, under(bg.b, fg.b)));
  }
}

}  // namespace

int renderText(Surface& surface, FontLibrary& fonts, int32_t fontHeight, int32_t weight,
               uint32_t textColour, std::string_view text, uint32_t format, int32_t boxWidth,
               int32_t boxHeight, int32_t extraWidth, uint32_t backColour) {
  if (fontHeight <= 0 || fontHeight > MaxFontHeight || !fonts.usable()) return 0;
  const bool fixedBox = boxWidth != 0;
  const int64_t fixedWidth = static_cast<int64_t>(boxWidth) + extraWidth;
  if (fixedBox && (fixedWidth <= 0 || fixedWidth > MaxSide || boxHeight < 0)) return 0;

  // Held until return, since the faces, glyph images and scratch buffers used below belong to the
  // shared library.
  std::lock_guard<std::mutex> hold(fonts.lock());
  const std::vector<FontFace*>& faces = fonts.facesFor(weight);
  if (faces.empty()) return 0;
  const bool wantBold = weight >= BoldWeight;
  // TextSingleLine wins when TextWordBreak is set too.
  const LineBreaking breaking = (format & TextSingleLine)  ? LineBreaking::Never
                                : (format & TextWordBreak) ? LineBreaking::Words
                                                           : LineBreaking::LineEndsOnly;
  // Declared outside the block because text, only a view, may point into it during layout.
  std::string shortened;
  if (fixedBox && (format & (TextEndEllipsis | TextPathEllipsis)) != 0) {
    const Ellipsis kind = (format & TextPathEllipsis) ? Ellipsis::Path : Ellipsis::End;
    // The division counts whole lines only: a box 50 high with a font height of 16 holds 3.
    shortened = fitWithEllipsis(faces, fontHeight, wantBold, text, breaking,
                                static_cast<int>(fixedWidth), boxHeight / fontHeight, kind);
    text = shortened;
  }
  const TextLayout layout = layoutText(faces, fontHeight, wantBold, text, breaking,
                                       fixedBox ? static_cast<int>(fixedWidth) : 0);

  int64_t width = fixedWidth;
  if (!fixedBox) {
    width = 0;
    for (const TextLine& line : layout.lines) width = std::max<int64_t>(width, (line.width + 32) >> 6);
  }
  const int64_t height = static_cast<int64_t>(layout.lines.size()) * fontHeight;
  // The last exit with 0, placed before the Surface is first written so that a failure leaves it
  // unchanged.
  if (width > MaxSide || height > MaxSide || width * height > MaxPixels) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // A fixed box clips the text; rows reported below it stay background.
  const int clipHeight = fixedBox ? std::min(h, boxHeight) : h;

  std::vector<uint8_t>& coverage = fonts.coverageScratch();
  // assign also wipes the coverage left by the previous text.
  coverage.assign(static_cast<size_t>(w) * h, 0);
  std::vector<uint32_t>& colour = fonts.colourScratch();
  colour.clear();  // filled only when a colour glyph is drawn
  rasterise(fonts, coverage, colour, layout, w, clipHeight, fontHeight, (format & TextCentre) != 0,
            wantBold);

  const Rgb fg = fromColourRef(textColour), bg = fromColourRef(backColour);
  // Coverage has 256 possible values, so each blend is worked out once and then looked up per
  // pixel.
  std::array<uint16_t, 256> shade{};
  for (int c = 0; c < 256; ++c) {
    auto mix = [c](int from, int to) {
      // Division truncates towards zero, so the half is subtracted for a falling channel: 200 to 0
      // at c = 128 gives -25727 / 255 = -100, hence 100.
      return static_cast<uint8_t>(from + ((to - from) * c + (to >= from ? 127 : -127)) / 255);
    };
    shade[c] = textPixel(mix(bg.r, fg.r), mix(bg.g, fg.g), mix(bg.b, fg.b));
  }
  surface.width = w;
  surface.height = h;
  surface.pixels.resize(static_cast<size_t>(w) * h);
  surface.alphaSize = 0;
  std::transform(coverage.begin(), coverage.end(), surface.pixels.begin(),
                 [&shade](uint8_t c) { return shade[c]; });
  // Runs after the transform, which would otherwise overwrite the colour glyphs.
  if (!colour.empty()) blendColour(colour, coverage, fg, bg, surface.pixels);
  // A glyph reaching the corner would break the keyed blit's colour key.
  if (!surface.pixels.empty()) surface.pixels[0] = shade[0];
  return 1;
}

}  // namespace kiv
