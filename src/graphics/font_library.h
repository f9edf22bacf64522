// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts: one FreeType library, a private fontconfig
// configuration that can see the Tahoma-metric files, and the faces opened so
// far. Whoever renders text holds one of these; all use goes through its lock,
// so the main thread and the cache worker may share it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

struct _FcConfig;
struct _FcCharSet;
struct _FcPattern;
struct hb_font_t;

namespace kiv {

// One opened face with what layout needs to size and place it.
struct FontFace {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  _FcCharSet* coverage = nullptr;  // owned reference
  std::string family;
  bool bold = false;  // the face is the family's bold
  // Drawn from fixed-size colour bitmaps (CBDT), scaled to the em size.
  bool colour = false;
  int cellUnits = 0;  // ascent + descent in font units: the cell height
  int ascentUnits = 0;
  int32_t emSize = 0;  // 26.6 pixels per em the face is currently set to

  bool covers(uint32_t codepoint) const;
  // Scales the outlines, or a colour face's advances, to exactly emSize
  // (26.6 pixels per em).
  bool setEmSize(int32_t emSize);
};

// A face fitted into a cell of whole pixels: the largest em size at which
// its ascent fits above a whole-pixel baseline and its descent below it.
struct CellFit {
  int32_t emSize = 0;  // 26.6 pixels per em
  int baseline = 0;    // pixels from the cell's top
};
CellFit fitCell(const FontFace& face, int cellHeight);

// A glyph as drawn: its 8-bit coverage, or for a colour face its
// premultiplied 0xAARRGGBB pixels, and where it sits from its origin.
struct GlyphImage {
  std::vector<uint8_t> coverage;  // width * rows; empty for a colour glyph
  std::vector<uint32_t> colour;   // width * rows; empty for a coverage glyph
  int width = 0, rows = 0;
  int left = 0, top = 0;  // bitmap offset right of and above the origin
};

class FontLibrary {
 public:
  // extraFontFiles are made visible to the private configuration in addition
  // to the system's fonts; by default the Tahoma-metric files from Wine.
  explicit FontLibrary(const std::vector<std::string>& extraFontFiles = defaultFontFiles());
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  static std::vector<std::string> defaultFontFiles();
  // The families that draw the other scripts and emoji, from the packages
  // the program depends on, best first.
  static const std::vector<std::string>& fallbackFamilies();

  bool usable() const { return library_ != nullptr && config_ != nullptr; }
  std::mutex& lock() { return mutex_; }

  // The faces to try for a weight, best first: "Tahoma" (or "DejaVu Sans"
  // when it is missing), the installed ones of fallbackFamilies() in their
  // order, then fontconfig's other fallbacks. Never empty when usable().
  // Call with lock() held; the faces live as long as the library.
  const std::vector<FontFace*>& facesFor(int weight);

  // Coverage and colour scratch for the renderer; grow only. Use with
  // lock() held.
  std::vector<uint8_t>& coverageScratch() { return coverage_; }
  std::vector<uint32_t>& colourScratch() { return colour_; }

  // The rasterised glyph of a face at emSize (26.6), kept for reuse; null
  // when FreeType cannot draw it. Use with lock() held.
  const GlyphImage* glyphImage(FontFace& face, uint32_t glyph, int32_t emSize, bool embolden);

 private:
  FontFace* openFace(const std::string& file, int index);
  FontFace* faceOf(_FcPattern* font);
  FontFace* matchFamily(const std::string& family, int fcWeight);
  FontFace* regularStandInFor(const FontFace& bold);

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  _FcConfig* config_ = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces_;
  std::map<int, std::vector<FontFace*>> fallbackLists_;  // by fontconfig weight
  std::vector<uint8_t> coverage_;
  std::vector<uint32_t> colour_;
  using GlyphKey = std::tuple<const FontFace*, uint32_t, int32_t, bool>;
  std::map<GlyphKey, GlyphImage> glyphs_;
};

// Extra advance and outline strength, 26.6, of emboldening a face at its size.
int32_t emboldenStrength(const FontFace& face);

// Weights from this value up ask for a bold face.
constexpr int BoldWeight = 600;

}  // namespace kiv
