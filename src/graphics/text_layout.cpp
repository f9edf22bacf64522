// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/text_layout.h"

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>
#include <linebreak.h>

#include <algorithm>

namespace kiv {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// A maximal stretch of one paragraph drawn with one face, one embedding
// level and one script: the unit HarfBuzz shapes.
struct Run {
  size_t begin = 0, end = 0;
  int face = 0;
  FriBidiLevel level = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
};

bool isSpace(char32_t c) {
  return hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
         HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

// Marks, joiners, spaces and punctuation stay with the face of what they
// follow, so a cluster or a CJK phrase is not split across faces.
bool followsPrevious(char32_t c) {
  hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
  if (hb_unicode_script(ucd, c) == HB_SCRIPT_INHERITED) return true;
  switch (hb_unicode_general_category(ucd, c)) {
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION: return true;
    default: return false;
  }
}

// Joiners, variation selectors and tags: HarfBuzz hides them when a face
// lacks them, so they never need a face of their own.
bool isIgnorable(char32_t c) {
  return c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0020 && c <= 0xE007F);
}

// Whether a character asks to be drawn as an emoji picture: the pictographs
// of the supplementary planes by default, any character before U+FE0F.
bool asksForEmoji(const std::u32string& text, size_t i) {
  if (i + 1 < text.size() && (text[i + 1] == 0xFE0F || text[i + 1] == 0xFE0E))
    return text[i + 1] == 0xFE0F;
  return text[i] >= 0x1F000 && text[i] <= 0x1FAFF;
}

// The joiners, selectors, tags and marks (the keycap) inside one emoji.
bool continuesEmoji(char32_t c) {
  return isIgnorable(c) || hb_unicode_script(hb_unicode_funcs_get_default(), c) == HB_SCRIPT_INHERITED;
}

std::vector<int> chooseFaces(const std::vector<FontFace*>& faces, const std::u32string& text,
                             const std::vector<bool>& emoji) {
  std::vector<int> chosen(text.size(), 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // A space or a comma after an emoji is not drawn from the colour face.
    const bool follows = i > 0 && followsPrevious(c) && (emoji[i] || !faces[chosen[i - 1]]->colour);
    if (follows && (isIgnorable(c) || faces[chosen[i - 1]]->covers(c))) {
      chosen[i] = chosen[i - 1];
      continue;
    }
    // An emoji takes a colour face first; other text takes one only when
    // no other face has the character (colour faces also map digits).
    int pick = -1;
    for (size_t f = 0; f < faces.size() && pick < 0; ++f)
      if (faces[f]->colour == emoji[i] && faces[f]->covers(c)) pick = static_cast<int>(f);
    for (size_t f = 0; f < faces.size() && pick < 0; ++f)
      if (faces[f]->covers(c)) pick = static_cast<int>(f);
    // Nothing has it: a mark keeps its base's face, anything else shows the
    // first face's missing-glyph box.
    if (pick < 0) pick = follows ? chosen[i - 1] : 0;
    chosen[i] = pick;
  }
  return chosen;
}

// A word of one script drawn from two faces would lose its joining and its
// look; when one face has the whole word, that face draws all of it.
// An emoji ends a word, so a symbol face that has both does not take over
// the letters beside it.
void keepWordsInOneFace(const std::vector<FontFace*>& faces, const std::u32string& text,
                        const std::vector<hb_script_t>& scripts, const std::vector<bool>& emoji,
                        std::vector<int>& chosen) {
  for (size_t begin = 0; begin < text.size();) {
    size_t end = begin + 1;
    while (end < text.size() && !isSpace(text[end]) && scripts[end] == scripts[begin] &&
           emoji[end] == emoji[begin])
      ++end;
    const bool mixed =
        std::any_of(chosen.begin() + static_cast<long>(begin), chosen.begin() + static_cast<long>(end),
                    [&](int f) { return f != chosen[begin]; });
    for (size_t f = 0; mixed && f < faces.size(); ++f) {
      bool all = true;
      for (size_t i = begin; i < end && all; ++i)
        all = isIgnorable(text[i]) || faces[f]->covers(text[i]);
      if (all) {
        std::fill(chosen.begin() + static_cast<long>(begin), chosen.begin() + static_cast<long>(end),
                  static_cast<int>(f));
        break;
      }
    }
    begin = end;
  }
}

// Characters of the common and inherited scripts take their neighbours'
// script so that digits and spaces do not split an Arabic run.
std::vector<hb_script_t> resolveScripts(const std::u32string& text) {
  hb_unicode_funcs_t* ucd = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_COMMON;
  size_t pendingFrom = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    hb_script_t s = hb_unicode_script(ucd, text[i]);
    if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) {
      scripts[i] = last;
      continue;
    }
    if (last == HB_SCRIPT_COMMON)
      for (size_t j = pendingFrom; j < i; ++j) scripts[j] = s;
    last = s;
    scripts[i] = s;
    pendingFrom = i + 1;
  }
  return scripts;
}

std::vector<FriBidiLevel> bidiLevels(const std::u32string& text, FriBidiLevel& baseLevel) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size(), 0);
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) ==
      0)
    std::fill(levels.begin(), levels.end(), 0);
  baseLevel = FRIBIDI_IS_RTL(direction) ? 1 : 0;
  return levels;
}

class Shaper {
 public:
  Shaper() : buffer_(hb_buffer_create()) {}
  ~Shaper() { hb_buffer_destroy(buffer_); }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // Shapes text[begin, end) with the whole paragraph as context.
  unsigned shape(const std::u32string& text, size_t begin, size_t end, FontFace& face,
                 FriBidiLevel level, hb_script_t script) {
    hb_buffer_clear_contents(buffer_);
    hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(begin),
                        static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer_, (level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, script);
    hb_buffer_set_language(buffer_, hb_language_get_default());
    hb_shape(face.hb, buffer_, nullptr, 0);
    return hb_buffer_get_length(buffer_);
  }
  const hb_glyph_info_t* infos() const { return hb_buffer_get_glyph_infos(buffer_, nullptr); }
  const hb_glyph_position_t* positions() const {
    return hb_buffer_get_glyph_positions(buffer_, nullptr);
  }

 private:
  hb_buffer_t* buffer_;
};

struct Paragraph {
  const std::vector<FontFace*>& faces;
  const std::u32string& text;
  std::vector<Run> runs;
  std::vector<int32_t> boldExtra;  // per face, 26.6
  FriBidiLevel baseLevel = 0;
};

std::vector<Run> makeRuns(const std::u32string& text, const std::vector<int>& faces,
                          const std::vector<FriBidiLevel>& levels,
                          const std::vector<hb_script_t>& scripts) {
  std::vector<Run> runs;
  for (size_t i = 0; i < text.size(); ++i) {
    if (runs.empty() || runs.back().face != faces[i] || runs.back().level != levels[i] ||
        runs.back().script != scripts[i]) {
      runs.push_back({i, i + 1, faces[i], levels[i], scripts[i]});
    } else {
      runs.back().end = i + 1;
    }
  }
  return runs;
}

// Whole-pixel advances, as the glyphs are drawn at whole-pixel origins: with
// fractional ones the gaps between letters would vary along the line.
int32_t glyphAdvance(const Paragraph& p, const Run& run, const hb_glyph_position_t& pos) {
  if (pos.x_advance == 0) return 0;
  return (pos.x_advance + p.boldExtra[run.face] + 32) & ~63;
}

// The advance of each character, for choosing where lines break.
std::vector<int32_t> characterAdvances(Paragraph& p, Shaper& shaper) {
  std::vector<int32_t> advances(p.text.size(), 0);
  for (const Run& run : p.runs) {
    const unsigned count =
        shaper.shape(p.text, run.begin, run.end, *p.faces[run.face], run.level, run.script);
    for (unsigned g = 0; g < count; ++g)
      advances[std::min<size_t>(shaper.infos()[g].cluster, p.text.size() - 1)] +=
          glyphAdvance(p, run, shaper.positions()[g]);
  }
  return advances;
}

// Greedy filling: a line ends at the last break opportunity before the text
// overflows; spaces at the end of a wrapped line do not count.
std::vector<std::pair<size_t, size_t>> wrapLines(const Paragraph& p,
                                                 const std::vector<int32_t>& advances,
                                                 int32_t maxWidth) {
  // The line breaker takes U+FFFF for the end of its text and aborts on one
  // inside it; a letter breaks as that unassigned character does.
  std::u32string text = p.text;
  std::replace(text.begin(), text.end(), U'\uFFFF', U'x');
  std::vector<char> breaks(text.size());
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                       breaks.data());
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0, lastBreak = 0;
  int32_t width = 0, visible = 0;
  for (size_t i = 0; i < p.text.size(); ++i) {
    width += advances[i];
    if (!isSpace(p.text[i])) visible = width;
    if (visible > maxWidth && lastBreak > start) {
      lines.emplace_back(start, lastBreak);
      start = lastBreak;
      lastBreak = start;
      width = visible = 0;
      for (size_t j = start; j <= i; ++j) {
        width += advances[j];
        if (!isSpace(p.text[j])) visible = width;
      }
    }
    if (breaks[i] == LINEBREAK_ALLOWBREAK) lastBreak = i + 1;
  }
  lines.emplace_back(start, p.text.size());
  return lines;
}

// Reverses every stretch of runs at or above each odd level, highest first.
void reorderVisually(std::vector<Run>& runs) {
  if (runs.empty()) return;
  FriBidiLevel highest = 0, lowestOdd = 255;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
}

TextLine placeLine(Paragraph& p, Shaper& shaper, size_t begin, size_t end) {
  std::vector<Run> lineRuns;
  for (const Run& run : p.runs) {
    const size_t b = std::max(run.begin, begin), e = std::min(run.end, end);
    if (b < e) lineRuns.push_back({b, e, run.face, run.level, run.script});
  }
  // Spaces at the end of a line take the paragraph's direction.
  size_t trailing = end;
  while (trailing > begin && isSpace(p.text[trailing - 1])) --trailing;
  if (trailing < end) {
    std::vector<Run> split;
    for (Run run : lineRuns) {
      if (run.end > trailing && run.begin < trailing) {
        split.push_back({run.begin, trailing, run.face, run.level, run.script});
        run.begin = trailing;
      }
      if (run.begin >= trailing) run.level = p.baseLevel;
      split.push_back(run);
    }
    lineRuns = std::move(split);
  }
  reorderVisually(lineRuns);

  TextLine line;
  int32_t pen = 0;
  for (const Run& run : lineRuns) {
    FontFace& face = *p.faces[run.face];
    const unsigned count = shaper.shape(p.text, run.begin, run.end, face, run.level, run.script);
    for (unsigned g = 0; g < count; ++g) {
      const hb_glyph_position_t& pos = shaper.positions()[g];
      line.glyphs.push_back({&face, shaper.infos()[g].codepoint, pen + pos.x_offset, pos.y_offset});
      pen += glyphAdvance(p, run, pos);
    }
  }
  line.width = pen;
  return line;
}

// Splits at line ends; in single-line mode they and tabs become spaces.
// Other control characters draw nothing and are dropped.
std::vector<std::u32string> splitParagraphs(const std::u32string& text, LineBreaking breaking) {
  std::vector<std::u32string> paragraphs(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\r' || c == '\n') {
      if (breaking == LineBreaking::Never) {
        paragraphs.back() += U' ';
      } else {
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        paragraphs.emplace_back();
      }
    } else if (c == '\t') {
      paragraphs.back() += U' ';
    } else if (c >= 0x20 && c != 0x7F) {
      paragraphs.back() += c;
    }
  }
  return paragraphs;
}

}  // namespace

std::u32string decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    const unsigned char lead = s[i];
    int length = 0;
    char32_t c = 0, minimum = 0;
    if (lead < 0x80) {
      out += lead;
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    // A truncated sequence is one bad character, whatever follows it.
    int taken = 1;
    while (length > 0 && taken < length && i + taken < n && (s[i + taken] & 0xC0) == 0x80)
      c = (c << 6) | (s[i + taken++] & 0x3F);
    const bool valid =
        length > 0 && taken == length && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out += valid ? c : Replacement;
    i += taken;
  }
  return out;
}

TextLayout layoutText(const std::vector<FontFace*>& faces, int cellHeight, bool wantBold,
                      std::string_view utf8, LineBreaking breaking, int maxWidth) {
  TextLayout layout;
  const CellFit fit = fitCell(*faces.front(), cellHeight);
  layout.emSize = fit.emSize;
  layout.baseline = fit.baseline;
  Shaper shaper;
  for (const std::u32string& text : splitParagraphs(decodeUtf8(utf8), breaking)) {
    if (text.empty()) {
      layout.lines.emplace_back();
      continue;
    }
    const std::vector<hb_script_t> scripts = resolveScripts(text);
    std::vector<bool> emoji(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      emoji[i] = asksForEmoji(text, i) || (i > 0 && emoji[i - 1] && continuesEmoji(text[i]));
    std::vector<int> chosen = chooseFaces(faces, text, emoji);
    keepWordsInOneFace(faces, text, scripts, emoji, chosen);
    Paragraph p{faces, text, {}, {}, 0};
    const std::vector<FriBidiLevel> levels = bidiLevels(text, p.baseLevel);
    p.runs = makeRuns(text, chosen, levels, scripts);
    p.boldExtra.assign(faces.size(), 0);
    for (const Run& run : p.runs) {
      FontFace& face = *faces[run.face];
      face.setEmSize(fit.emSize);
      if (needsWiderAdvances(face, wantBold)) p.boldExtra[run.face] = emboldenStrength(face);
    }

    if (breaking == LineBreaking::Words && maxWidth > 0) {
      for (auto [begin, end] : wrapLines(p, characterAdvances(p, shaper), maxWidth * 64)) {
        while (end > begin && isSpace(text[end - 1])) --end;
        layout.lines.push_back(placeLine(p, shaper, begin, end));
      }
    } else {
      layout.lines.push_back(placeLine(p, shaper, 0, text.size()));
    }
  }
  return layout;
}

}  // namespace kiv
