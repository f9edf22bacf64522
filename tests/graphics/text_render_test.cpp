// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "graphics/text.h"
#include "graphics/text_ellipsis.h"
#include "graphics/text_layout.h"

namespace kiv {
namespace {

constexpr uint32_t White = 0x00FFFFFF;
constexpr uint32_t NearBlack = 0x000A0A0A;
constexpr uint32_t LightGrey = 0x00C8C8C8;

FontLibrary& sharedFonts() {
  static FontLibrary fonts;
  return fonts;
}

int inkPixels(const Surface& s) {
  int count = 0;
  for (uint16_t p : s.pixels) count += p != s.pixels[0];
  return count;
}

// How much darker than the white background the label is, summed.
int inkWeight(const Surface& s) {
  int sum = 0;
  for (uint16_t p : s.pixels) sum += 63 - ((p >> 5) & 63);
  return sum;
}

// Columns [first, last] that hold any glyph ink, or {-1, -1}.
std::pair<int, int> inkColumns(const Surface& s) {
  int first = -1, last = -1;
  for (int x = 0; x < s.width; ++x)
    for (int y = 0; y < s.height; ++y)
      if (s.pixels[y * s.width + x] != s.pixels[0]) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

Surface render(std::string_view text, uint32_t format = TextSingleLine, int height = 15,
               int weight = 400, int boxWidth = 0, int boxHeight = 0, int extra = 0,
               uint32_t back = White, FontLibrary& fonts = sharedFonts()) {
  Surface s;
  EXPECT_EQ(
      renderText(s, fonts, height, weight, NearBlack, text, format, boxWidth, boxHeight, extra, back), 1)
      << text;
  return s;
}

TEST(TextFonts, TahomaLeadsAndDejaVuStandsInWhenItIsMissing) {
  FontLibrary& fonts = sharedFonts();
  std::lock_guard<std::mutex> hold(fonts.lock());
  EXPECT_EQ(fonts.facesFor(400).front()->family, "Tahoma");
  EXPECT_FALSE(fonts.facesFor(400).front()->bold);
  // Wine's bold file has bold advances over regular outlines; the regular
  // face, emboldened with matching advances, stands in for it.
  EXPECT_EQ(fonts.facesFor(700).front()->family, "Tahoma");
  EXPECT_FALSE(fonts.facesFor(700).front()->bold);
  EXPECT_FALSE(fonts.facesFor(500).front()->bold);  // medium has no face of its own

  FontLibrary without(std::vector<std::string>{});
  std::lock_guard<std::mutex> holdToo(without.lock());
  EXPECT_EQ(without.facesFor(400).front()->family, "DejaVu Sans");
}

TEST(TextRender, AmpersandIsShownAsItself) {
  const Surface with = render("Rock & Roll");
  const Surface without = render("Rock  Roll");
  EXPECT_GT(with.width, without.width);
  EXPECT_GT(inkPixels(render("&")), 10);
}

TEST(TextRender, BoxAndHeightFollowTheCallersBox) {
  const Surface boxed = render("Title", TextLeft, 15, 400, 100, 40, -10);
  EXPECT_EQ(boxed.width, 90);
  EXPECT_EQ(boxed.height, 15);  // the text's height, not the box's

  const Surface measured = render("Title");
  EXPECT_GT(measured.width, 20);
  EXPECT_EQ(measured.height, 15);
  EXPECT_TRUE(measured.alphaSize == 0);

  struct Case {
    const char* text;
    uint32_t format;
    int lines;
  };
  const Case cases[] = {
      {"Two words wrapped into lines", TextWordBreak, 2},
      {"Two words wrapped into lines", TextWordBreak | TextCentre, 2},
      {"Two words wrapped into lines", TextLeft, 1},  // 0 breaks only at line ends
      {"Line one\nLine two\r\nthree", TextLeft, 3},
      {"Line one\nLine two", TextSingleLine, 1},
      {"", TextSingleLine, 1},
  };
  for (const Case& c : cases) {
    const Surface s = render(c.text, c.format, 14, 400, 120, 200);
    EXPECT_EQ(s.width, 120) << c.text;
    EXPECT_EQ(s.height, 14 * c.lines) << c.text << " format " << c.format;
  }
}

TEST(TextRender, WrappedLinesStayInsideTheBoxAndCentre) {
  // "H" has equal side bearings, so centred lines have equal margins.
  const Surface s = render("HH HH", TextWordBreak | TextCentre, 15, 700, 30, 40);
  ASSERT_EQ(s.height, 30);
  auto [first, last] = inkColumns(s);
  ASSERT_GE(first, 0);
  EXPECT_LE(std::abs(first - (s.width - 1 - last)), 1);

  // U+FFFF is what the line breaker takes for the end of its text: the
  // breaks after it are still found.
  EXPECT_EQ(render("Two\xEF\xBF\xBF words wrapped into lines", TextWordBreak, 14, 400, 120, 200).height,
            28);

  // Clipped to the box: a box one line high keeps the second line's rows blank.
  const Surface clipped = render("Now Playing", TextWordBreak, 13, 700, 45, 13);
  ASSERT_EQ(clipped.height, 26);
  for (int i = 13 * clipped.width; i < 26 * clipped.width; ++i)
    ASSERT_EQ(clipped.pixels[i], clipped.pixels[0]);
}

// Rows [first, last] that hold any glyph ink in columns [0, columns), or {-1, -1}.
std::pair<int, int> inkRows(const Surface& s, int columns) {
  int first = -1, last = -1;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < std::min(columns, s.width); ++x)
      if (s.pixels[y * s.width + x] != s.pixels[0]) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

TEST(TextRender, EveryGlyphStaysInsideItsLineCell) {
  // The list rows at both UI scales and the other label heights. A line's
  // ink spilling into the next, empty line is ink a one-line label loses.
  for (int height : {9, 13, 14, 15, 16, 18, 20, 26, 28, 30, 32, 42}) {
    for (int weight : {400, 500, 700}) {
      const Surface below = render("gypsy jpq \u00C7\n", TextLeft, height, weight);
      ASSERT_EQ(below.height, 2 * height);
      const int last = inkRows(below, below.width).second;
      EXPECT_LT(last, height) << "descenders cut at " << height << " weight " << weight;
      EXPECT_GE(last, height - 2) << "descenders far above the cell's bottom at " << height;
      const Surface above = render("\nbdfl(\u00E9\u00FC) gypsy", TextLeft, height, weight);
      EXPECT_GE(inkRows(above, above.width).first, height)
          << "ascenders cut at " << height << " weight " << weight;
    }
  }
}

TEST(TextRender, FallbackFacesAreDrawnAtTheMainFacesSize) {
  // "HHxx" alone is Tahoma; with a replacement character the whole word
  // falls back. The letters' cap height and x-height must not change.
  for (int height : {14, 15, 28, 30, 42}) {
    for (int weight : {400, 500}) {
      const Surface main = render("HHxx", TextSingleLine, height, weight);
      const Surface fallback = render("HHxx\uFFFD", TextSingleLine, height, weight);
      const Surface mainX = render("xx", TextSingleLine, height, weight);
      const Surface fallbackX = render("xx\uFFFD", TextSingleLine, height, weight);
      EXPECT_EQ(inkRows(main, main.width).first, inkRows(fallback, main.width / 2).first)
          << "cap height at " << height << " weight " << weight;
      EXPECT_EQ(inkRows(mainX, mainX.width).first, inkRows(fallbackX, mainX.width / 2).first)
          << "x-height at " << height << " weight " << weight;
    }
  }
  // Only the word that needs the fallback leaves the main face.
  FontLibrary& fonts = sharedFonts();
  std::lock_guard<std::mutex> hold(fonts.lock());
  const TextLayout layout =
      layoutText(fonts.facesFor(500), 14, false, "01 Caf\uFFFD \u0395\u03BB\u03BB\u03AC Song",
                 LineBreaking::Never, 0);
  const auto& glyphs = layout.lines[0].glyphs;
  ASSERT_GE(glyphs.size(), 6u);
  for (size_t i : {size_t{0}, size_t{1}, glyphs.size() - 4, glyphs.size() - 1})
    EXPECT_EQ(glyphs[i].face->family, "Tahoma") << "glyph " << i;
}

TEST(TextRender, BackgroundIsTheFirstPixelInFiveFiveFiveForm) {
  const Surface s = render("Quit", TextLeft, 15, 700, 0, 0, 0, LightGrey);
  EXPECT_EQ(s.pixels[0], 0xCE59);  // (200, 200, 200) with green's lowest bit cleared
  EXPECT_EQ(textPixel(200, 200, 200), 0xCE59);
  for (uint16_t p : s.pixels) ASSERT_EQ(p & 0x20, 0);
  EXPECT_GT(inkPixels(s), 20);
  // Even a glyph that covers the corner leaves the key colour there.
  const Surface block = render("\u2588\u2588", TextSingleLine, 15, 400, 0, 0, 0, 0);
  EXPECT_EQ(block.pixels[0], 0);
}

TEST(TextRender, OtherScriptsComeFromFallbackFaces) {
  FontLibrary& fonts = sharedFonts();
  struct Case {
    const char* text;
    const char* family;
  };
  // Tahoma has Arabic itself but not the Uyghur letters; the whole word then
  // comes from one fallback face so that its letters still join.
  const Case cases[] = {{"東京の夜", "Droid Sans Fallback"},
                        {"ئۇيغۇرچە", "DejaVu Sans"},
                        {"שלום", "DejaVu Sans"},
                        {"مرحبا", "Tahoma"}};
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> hold(fonts.lock());
      const TextLayout layout =
          layoutText(fonts.facesFor(400), 15, false, c.text, LineBreaking::Never, 0);
      ASSERT_EQ(layout.lines.size(), 1u);
      for (const PlacedGlyph& g : layout.lines[0].glyphs) {
        EXPECT_EQ(g.face->family, c.family) << c.text;
        EXPECT_NE(g.glyph, 0u) << "missing glyph in " << c.text;
      }
    }
    EXPECT_GT(inkPixels(render(c.text)), 30) << c.text;
  }
}

TEST(TextRender, EveryScriptOfTheFallbackListAndEmojiDrawWithoutMissingGlyphs) {
  FontLibrary& fonts = sharedFonts();
  struct Case {
    const char* title;
    const char* family;  // of every glyph
  };
  const Case cases[] = {
      {"Caf\u00E9 Noir", "Tahoma"},
      {"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1", "DejaVu Sans"},
      {"\u041A\u0438\u043D\u043E", "Tahoma"},
      {"\u0540\u0561\u0575", "DejaVu Sans"},
      {"\u10E1\u10D8\u10DB\u10E6\u10D4\u10E0\u10D0", "DejaVu Sans"},
      {"\u4E2D\u6587\u6B4C\u66F2", "Droid Sans Fallback"},
      {"\uC548\uB155\uD558\uC138\uC694", "NanumGothic"},
      {"\U0001F600\U0001F3B5", "Noto Color Emoji"},
      {"\u2764\uFE0F", "Noto Color Emoji"},
      {"\u2665", "DejaVu Sans"},  // text presentation stays a letter
  };
  for (const Case& c : cases) {
    for (int weight : {400, 700}) {
      std::lock_guard<std::mutex> hold(fonts.lock());
      const TextLayout layout =
          layoutText(fonts.facesFor(weight), 15, weight >= 700, c.title, LineBreaking::Never, 0);
      for (const PlacedGlyph& g : layout.lines[0].glyphs) {
        EXPECT_EQ(g.face->family, c.family) << c.title << " weight " << weight;
        EXPECT_NE(g.glyph, 0u) << "missing glyph in " << c.title;
      }
    }
    EXPECT_GT(inkPixels(render(c.title)), 20) << c.title;
  }
  // Letters and a space beside an emoji keep their face.
  std::lock_guard<std::mutex> hold(fonts.lock());
  const TextLayout mixed =
      layoutText(fonts.facesFor(400), 15, false, "Hi\U0001F600 yo", LineBreaking::Never, 0);
  const auto& glyphs = mixed.lines[0].glyphs;
  ASSERT_EQ(glyphs.size(), 6u);
  for (size_t i : {0, 1, 3, 4, 5}) EXPECT_EQ(glyphs[i].face->family, "Tahoma") << "glyph " << i;
  EXPECT_TRUE(glyphs[2].face->colour);
}

TEST(TextRender, ColourEmojiAreBlendedInColourAtTheLineHeight) {
  for (int height : {15, 30}) {
    const Surface s = render("\U0001F600", TextSingleLine, height);
    ASSERT_EQ(s.height, height);
    EXPECT_GE(s.width, height * 3 / 4);
    EXPECT_LE(s.width, height * 3 / 2);
    // The grinning face is yellow: red and green well above blue.
    int yellow = 0;
    for (uint16_t p : s.pixels) yellow += (p >> 11) > 20 && ((p >> 5) & 63) > 36 && (p & 31) < 12;
    EXPECT_GT(yellow, height * height / 6) << height;
  }
}

TEST(TextRender, EmojiFallBackToAMonochromeFaceThenToTheMissingGlyph) {
  FontLibrary& fonts = sharedFonts();
  std::lock_guard<std::mutex> hold(fonts.lock());
  std::vector<FontFace*> faces = fonts.facesFor(400);
  faces.erase(std::remove_if(faces.begin(), faces.end(), [](FontFace* f) { return f->colour; }),
              faces.end());
  const TextLayout mono = layoutText(faces, 15, false, "Hi\U0001F600", LineBreaking::Never, 0);
  ASSERT_EQ(mono.lines[0].glyphs.size(), 3u);
  EXPECT_EQ(mono.lines[0].glyphs[0].face->family, "Tahoma");
  EXPECT_FALSE(mono.lines[0].glyphs[2].face->colour);  // Symbola's, or DejaVu's emoticons
  EXPECT_NE(mono.lines[0].glyphs[2].glyph, 0u);
  faces.erase(std::remove_if(faces.begin(), faces.end(), [](FontFace* f) { return f->covers(0x1F600); }),
              faces.end());
  const TextLayout none = layoutText(faces, 15, false, "\U0001F600", LineBreaking::Never, 0);
  ASSERT_EQ(none.lines[0].glyphs.size(), 1u);
  EXPECT_EQ(none.lines[0].glyphs[0].face, faces.front());
  EXPECT_EQ(none.lines[0].glyphs[0].glyph, 0u);
}

TEST(TextEllipsis, TextsThatDoNotFitAreCutWithAnEllipsis) {
  FontLibrary& fonts = sharedFonts();
  std::lock_guard<std::mutex> hold(fonts.lock());
  const std::vector<FontFace*>& faces = fonts.facesFor(500);
  auto width = [&](std::string_view text) {
    return (layoutText(faces, 14, false, text, LineBreaking::Never, 0).lines[0].width + 32) >> 6;
  };
  const int album = width("Album (12)");
  struct Case {
    const char* text;
    LineBreaking breaking;
    int maxWidth, maxLines;
    Ellipsis kind;
    const char* expected;
  };
  const Case cases[] = {
      {"Blue Train", LineBreaking::Never, 200, 1, Ellipsis::End, "Blue Train"},  // fits
      {"Blue Train", LineBreaking::Never, width("Blue T\u2026"), 1, Ellipsis::End, "Blue T\u2026"},
      {"Blue Train", LineBreaking::Never, width("Blue \u2026"), 1, Ellipsis::End, "Blue\u2026"},
      {"Blue", LineBreaking::Never, 2, 1, Ellipsis::End, "\u2026"},
      // A mark stays with its letter; an emoji sequence is not split.
      {"Cafe\u0301 Noir", LineBreaking::Never, width("Cafe\u0301\u2026"), 1, Ellipsis::End,
       "Cafe\u0301\u2026"},
      {"Go \u2764\uFE0F now", LineBreaking::Never, width("Go \u2764\uFE0F\u2026"), 1, Ellipsis::End,
       "Go \u2764\uFE0F\u2026"},
      // Wrapped: the last line that fits ends with the ellipsis.
      {"one two three four", LineBreaking::Words, width("one two"), 2, Ellipsis::End,
       "one two three\u2026"},
      {"one two", LineBreaking::Words, width("one two"), 2, Ellipsis::End, "one two"},
      // A path keeps whole folders from its end, and the last folder's name.
      {"/home/me/Music/Album (12)", LineBreaking::Never, 400, 1, Ellipsis::Path,
       "/home/me/Music/Album (12)"},
      {"/home/me/Music/Album (12)", LineBreaking::Never, width("\u2026/Music/Album (12)"), 1,
       Ellipsis::Path, "\u2026/Music/Album (12)"},
      {"/home/me/Music/Album (12)", LineBreaking::Never, width("\u2026/Music/Album (1"), 1,
       Ellipsis::Path, "\u2026/Album (12)"},
      {"/home/me/Music/Album (12)", LineBreaking::Never, album - 1, 1, Ellipsis::Path, "Album (1\u2026"},
      {"no folders here", LineBreaking::Never, width("no fol\u2026"), 1, Ellipsis::Path, "no fol\u2026"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitWithEllipsis(faces, 14, false, c.text, c.breaking, c.maxWidth, c.maxLines, c.kind),
              c.expected)
        << c.text << " in " << c.maxWidth;
}

TEST(TextEllipsis, TheRenderedLabelKeepsToItsBox) {
  // Cut, a label is no wider than its box and keeps only the lines it has room for.
  const Surface one =
      render("A title far too long for its row", TextLeft | TextEndEllipsis, 14, 500, 80, 14);
  EXPECT_EQ(one.width, 80);
  EXPECT_EQ(one.height, 14);
  EXPECT_LE(inkColumns(one).second, 79);
  const Surface two = render("A title far too long for its two rows of text",
                             TextWordBreak | TextEndEllipsis, 14, 500, 80, 30);
  EXPECT_EQ(two.height, 28);
  // Without the flag the text is clipped as before.
  EXPECT_GT(
      render("A title far too long for its two rows of text", TextWordBreak, 14, 500, 80, 30).height,
      28);
}

TEST(TextRender, RightToLeftParagraphPutsLatinOnTheLeft) {
  FontLibrary& fonts = sharedFonts();
  std::lock_guard<std::mutex> hold(fonts.lock());
  const TextLayout layout =
      layoutText(fonts.facesFor(400), 15, false, "שלום abc", LineBreaking::Never, 0);
  const auto& glyphs = layout.lines[0].glyphs;
  ASSERT_GE(glyphs.size(), 4u);
  EXPECT_EQ(glyphs.front().face->family, "Tahoma");
  EXPECT_EQ(glyphs.back().face->family, "DejaVu Sans");
  for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GE(glyphs[i].x, glyphs[i - 1].x);
}

TEST(TextRender, BoldIsDrawnHeavierWhateverTheFaceOffers) {
  // The CJK fallback has no bold face; Tahoma's bold file has bold advances
  // over the regular outlines. Both are emboldened when drawn.
  struct Case {
    const char* text;
    int height;
  };
  for (const Case& c : {Case{"東京", 15}, Case{"Kind of Blue", 15}, Case{"Kind of Blue", 30}}) {
    const int regular = inkWeight(render(c.text, TextSingleLine, c.height, 400));
    EXPECT_GT(inkWeight(render(c.text, TextSingleLine, c.height, 700)), regular * 6 / 5)
        << c.text << " at " << c.height;
  }
  // Tahoma Bold's own advances, not widened further.
  EXPECT_GT(render("Bold", TextSingleLine, 15, 700).width,
            render("Bold", TextSingleLine, 15, 400).width);
}

TEST(TextRender, CachedFacesGiveTheSameLabelAsAFreshLibrary) {
  const Surface warm = render("Cache check 東京 & مرحبا", TextSingleLine, 15, 700);
  render("something else at another size", TextWordBreak, 22, 400, 90, 300);
  FontLibrary fresh;
  const Surface cold =
      render("Cache check 東京 & مرحبا", TextSingleLine, 15, 700, 0, 0, 0, White, fresh);
  EXPECT_EQ(warm.width, cold.width);
  EXPECT_EQ(warm.pixels, cold.pixels);
  EXPECT_EQ(render("Cache check 東京 & مرحبا", TextSingleLine, 15, 700).pixels, warm.pixels);
}

TEST(TextRender, WorkerThreadsShareOneLibrary) {
  const Surface expected = render("Worker label 42", TextWordBreak, 14, 500, 80, 100);
  std::vector<std::thread> workers;
  // One flag per thread in its own byte: vector<bool> would pack them into one
  // shared word and the threads' writes would race.
  std::vector<char> same(4, false);
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&, t] {
      bool ok = true;
      for (int i = 0; i < 20; ++i) {
        Surface s;
        renderText(s, sharedFonts(), 14, 500, NearBlack, "Worker label 42", TextWordBreak, 80, 100, 0,
                   White);
        ok = ok && s.pixels == expected.pixels;
      }
      same[t] = ok;
    });
  for (auto& w : workers) w.join();
  for (bool ok : same) EXPECT_TRUE(ok);
}

TEST(TextRender, ImpossibleRequestsFailAndLeaveTheSurface) {
  Surface s = render("keep");
  const Surface before = s;
  EXPECT_EQ(renderText(s, sharedFonts(), 0, 400, White, "x", TextLeft, 0, 0, 0, 0), 0);
  EXPECT_EQ(renderText(s, sharedFonts(), 15, 400, White, "x", TextLeft, 10, 20, -10, 0), 0);
  EXPECT_EQ(renderText(s, sharedFonts(), 15, 400, White, "x", TextLeft, 100000, 20, 0, 0), 0);
  EXPECT_EQ(s.width, before.width);
  EXPECT_EQ(s.pixels, before.pixels);
}

TEST(TextRender, ArbitraryBytesNeverBreakTheRenderer) {
  EXPECT_EQ(decodeUtf8("a\xff\xe2\x82"), std::u32string(U"a\uFFFD\uFFFD"));
  EXPECT_EQ(decodeUtf8("\xc0\x80\xed\xa0\x80\xe2\x82\xac"), std::u32string(U"\uFFFD\uFFFD\u20AC"));
  std::mt19937 random(7);
  const uint32_t formats[] = {
      TextLeft,       TextWordBreak | TextEndEllipsis,   TextWordBreak | TextCentre,
      TextSingleLine, TextSingleLine | TextPathEllipsis, TextLeft | TextEndEllipsis};
  for (int round = 0; round < 200; ++round) {
    std::string bytes(random() % 40, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    Surface s;
    ASSERT_EQ(renderText(s, sharedFonts(), 9 + round % 20, round % 2 ? 700 : 400, White, bytes,
                         formats[round % 6], round % 3 ? 50 : 0, 60, 0, 0),
              1);
    ASSERT_EQ(s.pixels.size(), static_cast<size_t>(s.width) * s.height);
  }
}

}  // namespace
}  // namespace kiv
