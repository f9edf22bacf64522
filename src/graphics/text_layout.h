// SPDX-License-Identifier: GPL-3.0-or-later
// Turns UTF-8 text into lines of positioned glyphs: per-character face
// fallback, right-to-left reordering, shaping and line breaking.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/font_library.h"

namespace kiv {

enum class LineBreaking {
  LineEndsOnly,  // break only at CR, LF or CR LF
  Words,         // also wrap at the line-break opportunities of UAX #14
  Never,         // one line; line ends show as spaces
};

struct PlacedGlyph {
  FontFace* face = nullptr;
  uint32_t glyph = 0;
  int32_t x = 0;  // 26.6 pixels from the line's left end
  int32_t y = 0;  // 26.6 pixels up from the baseline
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;  // in visual order, left to right
  int32_t width = 0;                // 26.6 pixels of advance
};

struct TextLayout {
  std::vector<TextLine> lines;  // at least one
  int32_t emSize = 0;           // 26.6 pixels per em of every face used
  int baseline = 0;             // pixels from each line's top
};

// faces: the fallback list, best first (FontLibrary::facesFor). maxWidth is
// the wrapping width in pixels for LineBreaking::Words; 0 means unlimited.
// Every face is drawn at the em size that fits the first into cellHeight, so
// fallback letters match the main face's. Call with the library's lock held.
TextLayout layoutText(const std::vector<FontFace*>& faces, int cellHeight, bool wantBold,
                      std::string_view utf8, LineBreaking breaking, int maxWidth);

// Whether a glyph of this face is drawn heavier for a bold request: when the
// face is not bold. Colour pictures are drawn as they are.
inline bool needsEmbolden(const FontFace& face, bool wantBold) {
  return wantBold && !face.bold && !face.colour;
}
// Whether emboldening also widens the advances (a regular face standing in).
inline bool needsWiderAdvances(const FontFace& face, bool wantBold) {
  return needsEmbolden(face, wantBold);
}

// Decodes UTF-8; every invalid sequence becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace kiv
