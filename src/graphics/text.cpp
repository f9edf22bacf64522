// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/text.h"

#include <algorithm>
#include <array>

#include "graphics/text_layout.h"

namespace kiv {

namespace {

constexpr int32_t MaxFontHeight = 1024;
constexpr int64_t MaxSide = 16384;
constexpr int64_t MaxPixels = 64LL * 1024 * 1024;

struct Rgb {
  int r, g, b;
};

Rgb fromColourRef(uint32_t c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
          static_cast<int>((c >> 16) & 0xFF)};
}

// Coverage is kept as the strongest of overlapping glyphs, so touching
// glyphs never show a seam darker than either.
void drawGlyph(std::vector<uint8_t>& coverage, int width, int clipHeight, const GlyphImage& glyph,
               int left, int top) {
  const int x0 = std::max(0, left), x1 = std::min(width, left + glyph.width);
  const int y0 = std::max(0, top), y1 = std::min(clipHeight, top + glyph.rows);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* in = glyph.coverage.data() + static_cast<ptrdiff_t>(y - top) * glyph.width - left;
    uint8_t* out = coverage.data() + static_cast<ptrdiff_t>(y) * width;
    for (int x = x0; x < x1; ++x) out[x] = std::max(out[x], in[x]);
  }
}

void rasterise(FontLibrary& fonts, std::vector<uint8_t>& coverage, const TextLayout& layout, int width,
               int clipHeight, int lineHeight, bool centred, bool wantBold) {
  for (size_t n = 0; n < layout.lines.size(); ++n) {
    const TextLine& line = layout.lines[n];
    const int lineTop = static_cast<int>(n) * lineHeight;
    if (lineTop >= clipHeight) break;
    const int32_t lineWidth = (line.width + 32) >> 6;
    const int32_t offset = centred ? (width - lineWidth) / 2 : 0;
    for (const PlacedGlyph& g : line.glyphs) {
      const GlyphImage* image =
          fonts.glyphImage(*g.face, g.glyph, layout.emSize, needsEmbolden(*g.face, wantBold));
      if (image == nullptr) continue;
      const int originX = offset + ((g.x + 32) >> 6);
      const int originY = lineTop + layout.baseline - ((g.y + 32) >> 6);
      drawGlyph(coverage, width, clipHeight, *image, originX + image->left, originY - image->top);
    }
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

  std::lock_guard<std::mutex> hold(fonts.lock());
  const std::vector<FontFace*>& faces = fonts.facesFor(weight);
  if (faces.empty()) return 0;
  const bool wantBold = weight >= BoldWeight;
  const LineBreaking breaking = (format & TextSingleLine)  ? LineBreaking::Never
                                : (format & TextWordBreak) ? LineBreaking::Words
                                                           : LineBreaking::LineEndsOnly;
  const TextLayout layout = layoutText(faces, fontHeight, wantBold, text, breaking,
                                       fixedBox ? static_cast<int>(fixedWidth) : 0);

  int64_t width = fixedWidth;
  if (!fixedBox) {
    width = 0;
    for (const TextLine& line : layout.lines) width = std::max<int64_t>(width, (line.width + 32) >> 6);
  }
  const int64_t height = static_cast<int64_t>(layout.lines.size()) * fontHeight;
  if (width > MaxSide || height > MaxSide || width * height > MaxPixels) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  // A fixed box clips the text; rows reported below it stay background.
  const int clipHeight = fixedBox ? std::min(h, boxHeight) : h;

  std::vector<uint8_t>& coverage = fonts.coverageScratch();
  coverage.assign(static_cast<size_t>(w) * h, 0);
  rasterise(fonts, coverage, layout, w, clipHeight, fontHeight, (format & TextCentre) != 0, wantBold);

  const Rgb fg = fromColourRef(textColour), bg = fromColourRef(backColour);
  std::array<uint16_t, 256> shade{};
  for (int c = 0; c < 256; ++c) {
    auto mix = [c](int from, int to) {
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
  // A glyph reaching the corner would break the keyed blit's colour key.
  if (!surface.pixels.empty()) surface.pixels[0] = shade[0];
  return 1;
}

}  // namespace kiv
