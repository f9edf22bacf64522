// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/font_library.h"

#include <fontconfig/fontconfig.h>
#include <hb-ft.h>
#include <hb.h>
#include <unistd.h>

#include <algorithm>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace kiv {

namespace {

constexpr const char* AskedFamily = "Tahoma";
constexpr const char* StandInFamily = "DejaVu Sans";
constexpr size_t MaxCachedGlyphs = 4096;

std::string patternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

int patternInt(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

// The cell the platform font height measures: the Windows ascent and descent
// when the face has them, else the horizontal header's.
void readCellMetrics(FontFace& face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face.ft, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    face.ascentUnits = os2->usWinAscent;
    face.cellUnits = os2->usWinAscent + os2->usWinDescent;
  } else {
    face.ascentUnits = face.ft->ascender;
    face.cellUnits = face.ft->ascender - face.ft->descender;
  }
  if (face.cellUnits <= 0) {
    face.ascentUnits = face.ft->units_per_EM * 4 / 5;
    face.cellUnits = face.ft->units_per_EM;
  }
}

// The width of the stem of "l" in font units: how heavy the outlines are.
FT_Pos stemWidth(FT_Face face) {
  if (FT_Load_Char(face, 'l', FT_LOAD_NO_SCALE) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return 0;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return box.xMax - box.xMin;
}

// The largest of a colour face's bitmap strikes: the sharpest to scale down.
int largestStrike(FT_Face face) {
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
  return best;
}

// Area-averages a premultiplied BGRA strike bitmap down by scale (<= 1).
void scaleColourBitmap(const FT_Bitmap& bitmap, double scale, GlyphImage& image) {
  image.width = std::max(1, static_cast<int>(bitmap.width * scale + 0.5));
  image.rows = std::max(1, static_cast<int>(bitmap.rows * scale + 0.5));
  image.colour.assign(static_cast<size_t>(image.width) * image.rows, 0);
  const auto w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
  for (int y = 0; y < image.rows; ++y) {
    const int sy0 = y * h / image.rows, sy1 = std::max(sy0 + 1, (y + 1) * h / image.rows);
    for (int x = 0; x < image.width; ++x) {
      const int sx0 = x * w / image.width, sx1 = std::max(sx0 + 1, (x + 1) * w / image.width);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy) {
        const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(sy) * bitmap.pitch;
        for (int sx = sx0; sx < sx1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
      }
      const uint32_t n = static_cast<uint32_t>((sy1 - sy0) * (sx1 - sx0));
      auto avg = [&](int c) { return (sum[c] + n / 2) / n; };
      // FreeType's order is blue, green, red, alpha.
      image.colour[static_cast<size_t>(y) * image.width + x] =
          (avg(3) << 24) | (avg(2) << 16) | (avg(1) << 8) | avg(0);
    }
  }
}

}  // namespace

bool FontFace::covers(uint32_t codepoint) const {
  return coverage != nullptr && FcCharSetHasChar(coverage, codepoint);
}

bool FontFace::setEmSize(int32_t size) {
  if (emSize == size) return true;
  if (colour) {
    // The strike stays; HarfBuzz reads the advances from the face's own
    // metrics at the asked size, and the bitmaps are scaled to match.
    if (FT_Select_Size(ft, largestStrike(ft)) != 0) return false;
    hb_font_set_scale(hb, size, size);
    emSize = size;
    return true;
  }
  // Scales, not a nominal size: a nominal request near one of the face's
  // bitmap strikes snaps the outlines to the strike's whole-pixel size too.
  const FT_Fixed scale = FT_DivFix(size, ft->units_per_EM);
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_SCALES, scale, scale, 0, 0};
  if (FT_Request_Size(ft, &request) != 0) return false;
  hb_ft_font_changed(hb);
  emSize = size;
  return true;
}

CellFit fitCell(const FontFace& face, int cellHeight) {
  const int64_t em = face.ft->units_per_EM;
  const int64_t ascent = std::max(face.ascentUnits, 1);
  const int64_t descent = std::max(face.cellUnits - face.ascentUnits, 0);
  // Glyph edges are hinted to whole pixels from the baseline, so the
  // baseline sits on a pixel boundary; each side rounds up to whole pixels.
  CellFit best;
  for (int baseline = 1; baseline <= cellHeight; ++baseline) {
    int64_t size = baseline * 64 * em / ascent;
    if (descent > 0) size = std::min<int64_t>(size, (cellHeight - baseline) * 64 * em / descent);
    if (size > best.emSize) best = {static_cast<int32_t>(size), baseline};
  }
  // Too small to split: the exact size, all of it above the baseline.
  if (best.emSize == 0) best = {static_cast<int32_t>(cellHeight * 64 * em / face.cellUnits), cellHeight};
  return best;
}

const GlyphImage* FontLibrary::glyphImage(FontFace& face, uint32_t glyph, int32_t emSize,
                                          bool embolden) {
  const GlyphKey key{&face, glyph, emSize, embolden};
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  // Labels change rarely; a bounded cache that starts over is enough.
  if (glyphs_.size() >= MaxCachedGlyphs) glyphs_.clear();
  if (!face.setEmSize(emSize)) return nullptr;
  FT_Face ft = face.ft;
  if (face.colour) {
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) != 0) return nullptr;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return nullptr;
    const double scale = std::min(1.0, emSize / (64.0 * ft->size->metrics.y_ppem));
    GlyphImage image;
    scaleColourBitmap(bitmap, scale, image);
    image.left = static_cast<int>(ft->glyph->bitmap_left * scale + 0.5);
    image.top = static_cast<int>(ft->glyph->bitmap_top * scale + 0.5);
    return &glyphs_.emplace(key, std::move(image)).first->second;
  }
  // The Tahoma-metric faces carry no hinting program; the light auto-hinter
  // snaps their horizontals to the pixel grid without moving the advances.
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return nullptr;
  if (embolden && ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_Embolden(&ft->glyph->outline, emboldenStrength(face));
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
  const FT_Bitmap& bitmap = ft->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return nullptr;
  GlyphImage image;
  image.width = static_cast<int>(bitmap.width);
  image.rows = static_cast<int>(bitmap.rows);
  image.left = ft->glyph->bitmap_left;
  image.top = ft->glyph->bitmap_top;
  image.coverage.resize(static_cast<size_t>(image.width) * image.rows);
  for (int y = 0; y < image.rows; ++y)
    std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, image.width,
                image.coverage.begin() + static_cast<ptrdiff_t>(y) * image.width);
  return &glyphs_.emplace(key, std::move(image)).first->second;
}

int32_t emboldenStrength(const FontFace& face) {
  return static_cast<int32_t>(FT_MulFix(face.ft->units_per_EM, face.ft->size->metrics.y_scale) / 24);
}

std::vector<std::string> FontLibrary::defaultFontFiles() {
  return {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};
}

const std::vector<std::string>& FontLibrary::fallbackFamilies() {
  // CJK ideographs and kana, Hangul, colour emoji, and the monochrome emoji
  // and symbols for a system without a colour face.
  static const std::vector<std::string> families{"DejaVu Sans", "Droid Sans Fallback", "NanumGothic",
                                                 "Noto Color Emoji", "Symbola"};
  return families;
}

FontLibrary::FontLibrary(const std::vector<std::string>& extraFontFiles) {
  if (FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return;
  }
  config_ = FcInitLoadConfigAndFonts();
  if (config_ == nullptr) return;
  for (const std::string& file : extraFontFiles) {
    if (access(file.c_str(), R_OK) == 0)
      FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, face] : faces_) {
    hb_font_destroy(face->hb);
    FcCharSetDestroy(face->coverage);
    FT_Done_Face(face->ft);
  }
  if (config_ != nullptr) FcConfigDestroy(config_);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

FontFace* FontLibrary::openFace(const std::string& file, int index) {
  auto key = std::make_pair(file, index);
  if (auto found = faces_.find(key); found != faces_.end()) return found->second.get();
  FT_Face ft = nullptr;
  if (FT_New_Face(library_, file.c_str(), index, &ft) != 0) return nullptr;
  // Colour bitmaps scale to any height; other unscalable faces cannot.
  const bool colour = !FT_IS_SCALABLE(ft) && FT_HAS_COLOR(ft) && ft->num_fixed_sizes > 0;
  if (!FT_IS_SCALABLE(ft) && !colour) {
    FT_Done_Face(ft);
    return nullptr;
  }
  auto face = std::make_unique<FontFace>();
  face->ft = ft;
  face->colour = colour;
  readCellMetrics(*face);
  if (colour) {
    hb_face_t* hbFace = hb_ft_face_create_referenced(ft);
    face->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
  } else {
    face->hb = hb_ft_font_create_referenced(ft);
    hb_ft_font_set_load_flags(face->hb, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
  }
  FontFace* result = face.get();
  faces_.emplace(key, std::move(face));
  return result;
}

// Some metric-compatible bold files carry bold advances over the regular
// outlines: drawn, every glyph stands in a gap too wide for it. The family's
// regular face, emboldened with matching advances, looks right instead.
FontFace* FontLibrary::regularStandInFor(const FontFace& bold) {
  for (FontFace* face : facesFor(400)) {
    if (face->family != bold.family || face->bold) continue;
    const FT_Pos regularStem = stemWidth(face->ft), boldStem = stemWidth(bold.ft);
    bool thin = regularStem > 0 &&
                boldStem * face->ft->units_per_EM <= regularStem * bold.ft->units_per_EM * 11 / 10;
    return thin ? face : nullptr;
  }
  return nullptr;
}

// The face of a fontconfig match, its coverage and family read on first use.
FontFace* FontLibrary::faceOf(FcPattern* font) {
  FontFace* face = openFace(patternString(font, FC_FILE), patternInt(font, FC_INDEX, 0));
  if (face == nullptr || face->coverage != nullptr) return face;
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch)
    face->coverage = FcCharSetCopy(charset);
  face->family = patternString(font, FC_FAMILY);
  face->bold = patternInt(font, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
  return face;
}

namespace {

bool hasFamily(FcPattern* font, const char* family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
  return false;
}

}  // namespace

// The family's face nearest the weight, or null when it is not installed.
FontFace* FontLibrary::matchFamily(const std::string& family, int fcWeight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config_, pattern, &result);
  FontFace* face = font != nullptr && hasFamily(font, family.c_str()) ? faceOf(font) : nullptr;
  if (font != nullptr) FcPatternDestroy(font);
  FcPatternDestroy(pattern);
  return face;
}

const std::vector<FontFace*>& FontLibrary::facesFor(int weight) {
  const int fcWeight = FcWeightFromOpenType(weight);
  auto& list = fallbackLists_[fcWeight];
  if (!list.empty() || !usable()) return list;

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(AskedFamily));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(StandInFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, fcWeight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config_, pattern, FcTrue, nullptr, &result);
  auto add = [&list](FontFace* face) {
    if (face != nullptr && std::find(list.begin(), list.end(), face) == list.end()) list.push_back(face);
  };
  if (sorted != nullptr) {
    // The asked face, or its stand-in, leads even if fontconfig ranks a
    // substitute above the stand-in.
    for (const char* family : {AskedFamily, StandInFamily}) {
      for (int i = 0; i < sorted->nfont && list.empty(); ++i)
        if (hasFamily(sorted->fonts[i], family)) add(faceOf(sorted->fonts[i]));
      if (!list.empty()) break;
    }
    if (!list.empty() && list.front()->bold) {
      if (FontFace* regular = regularStandInFor(*list.front())) list.front() = regular;
    }
  }
  // The named fallbacks come in their own order: fontconfig would rank a
  // Korean face above the CJK one for Japanese, and may trim the colour face.
  for (const std::string& family : fallbackFamilies()) add(matchFamily(family, fcWeight));
  if (sorted != nullptr) {
    for (int i = 0; i < sorted->nfont; ++i) add(faceOf(sorted->fonts[i]));
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  return list;
}

}  // namespace kiv
