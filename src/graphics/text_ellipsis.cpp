// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/text_ellipsis.h"

#include <hb.h>

namespace kiv {

namespace {

constexpr std::string_view Dots = "\xE2\x80\xA6";  // U+2026

struct Box {
  const std::vector<FontFace*>& faces;
  int cellHeight;
  bool wantBold;
  LineBreaking breaking;
  int maxWidth, maxLines;

  bool fits(std::string_view text) const {
    const TextLayout layout = layoutText(faces, cellHeight, wantBold, text, breaking, maxWidth);
    if (maxLines > 0 && static_cast<int>(layout.lines.size()) > maxLines) return false;
    for (const TextLine& line : layout.lines)
      if ((line.width + 32) >> 6 > maxWidth) return false;
    return true;
  }
};

// Byte offsets where the text may be cut: character starts that are not
// a mark, joiner or selector belonging to the character before.
std::vector<size_t> cutPoints(std::string_view text) {
  hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
  std::vector<size_t> points;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    const char32_t c = decodeUtf8(text.substr(i, 4)).front();
    const bool joined = c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F) ||
                        hb_unicode_script(ucd, c) == HB_SCRIPT_INHERITED;
    if (i > 0 && joined) continue;
    points.push_back(i);
  }
  points.push_back(text.size());
  return points;
}

std::string trimmed(std::string_view text, bool atEnd) {
  size_t b = 0, e = text.size();
  if (atEnd)
    while (e > b && text[e - 1] == ' ') --e;
  else
    while (b < e && text[b] == ' ') ++b;
  return std::string(text.substr(b, e - b));
}

std::string endCut(std::string_view text, size_t keep) {
  return trimmed(text.substr(0, keep), true) + std::string(Dots);
}

// The longest head of text that fits with "…" after it.
std::string cutEnd(const Box& box, std::string_view text) {
  const std::vector<size_t> points = cutPoints(text);
  size_t lo = 0, hi = points.size() - 1;  // points[lo] fits; points[hi] does not
  if (!box.fits(endCut(text, points[lo]))) return std::string(Dots);
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (box.fits(endCut(text, points[mid])) ? lo : hi) = mid;
  }
  return endCut(text, points[lo]);
}

// The longest tail starting at a "/" that fits after "…"; when not even
// the last name does, that name cut at its end.
std::string cutPath(const Box& box, std::string_view text) {
  const size_t last = text.rfind('/');
  if (last == std::string_view::npos || last + 1 >= text.size()) return cutEnd(box, text);
  for (size_t slash = text.find('/', 1); slash != std::string_view::npos && slash <= last;
       slash = text.find('/', slash + 1)) {
    std::string candidate = std::string(Dots) + std::string(text.substr(slash));
    if (box.fits(candidate)) return candidate;
  }
  return cutEnd(box, text.substr(last + 1));
}

}  // namespace

std::string fitWithEllipsis(const std::vector<FontFace*>& faces, int cellHeight, bool wantBold,
                            std::string_view text, LineBreaking breaking, int maxWidth, int maxLines,
                            Ellipsis kind) {
  const Box box{faces, cellHeight, wantBold, breaking, maxWidth, maxLines};
  if (maxWidth <= 0 || box.fits(text)) return std::string(text);
  return kind == Ellipsis::Path ? cutPath(box, text) : cutEnd(box, text);
}

}  // namespace kiv
