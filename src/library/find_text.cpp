// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/find_text.h"

#include <algorithm>
#include <iterator>

#include "library/path_order.h"

namespace kiv {
namespace {

// A lower-case letter with a mark and what it folds to. Capitals need no
// entry: the case table lowers them first.
struct Fold {
  char32_t from;
  // UTF-8, so one letter can turn into two, as ß does, and a Greek or Cyrillic letter stays in its
  // own script: ά becomes α, not a Latin a.
  const char* to;
};

// Sorted by code point: Latin-1 Supplement, Latin Extended-A and the few
// letters of Extended-B seen in titles, Greek with tonos and dialytika,
// Cyrillic ё and й.
constexpr Fold kFolds[] = {
    {0x00DF, "ss"}, {0x00E0, "a"},  {0x00E1, "a"},  {0x00E2, "a"},  {0x00E3, "a"}, {0x00E4, "a"},
    {0x00E5, "a"},  {0x00E6, "ae"}, {0x00E7, "c"},  {0x00E8, "e"},  {0x00E9, "e"}, {0x00EA, "e"},
    {0x00EB, "e"},  {0x00EC, "i"},  {0x00ED, "i"},  {0x00EE, "i"},  {0x00EF, "i"}, {0x00F0, "d"},
    {0x00F1, "n"},  {0x00F2, "o"},  {0x00F3, "o"},  {0x00F4, "o"},  {0x00F5, "o"}, {0x00F6, "o"},
    {0x00F8, "o"},  {0x00F9, "u"},  {0x00FA, "u"},  {0x00FB, "u"},  {0x00FC, "u"}, {0x00FD, "y"},
    {0x00FE, "th"}, {0x00FF, "y"},  {0x0101, "a"},  {0x0103, "a"},  {0x0105, "a"}, {0x0107, "c"},
    {0x0109, "c"},  {0x010B, "c"},  {0x010D, "c"},  {0x010F, "d"},  {0x0111, "d"}, {0x0113, "e"},
    {0x0115, "e"},  {0x0117, "e"},  {0x0119, "e"},  {0x011B, "e"},  {0x011D, "g"}, {0x011F, "g"},
    {0x0121, "g"},  {0x0123, "g"},  {0x0125, "h"},  {0x0127, "h"},  {0x0129, "i"}, {0x012B, "i"},
    {0x012D, "i"},  {0x012F, "i"},  {0x0131, "i"},  {0x0133, "ij"}, {0x0135, "j"}, {0x0137, "k"},
    {0x0138, "k"},  {0x013A, "l"},  {0x013C, "l"},  {0x013E, "l"},  {0x0140, "l"}, {0x0142, "l"},
    {0x0144, "n"},  {0x0146, "n"},  {0x0148, "n"},  {0x0149, "n"},  {0x014B, "n"}, {0x014D, "o"},
    {0x014F, "o"},  {0x0151, "o"},  {0x0153, "oe"}, {0x0155, "r"},  {0x0157, "r"}, {0x0159, "r"},
    {0x015B, "s"},  {0x015D, "s"},  {0x015F, "s"},  {0x0161, "s"},  {0x0163, "t"}, {0x0165, "t"},
    {0x0167, "t"},  {0x0169, "u"},  {0x016B, "u"},  {0x016D, "u"},  {0x016F, "u"}, {0x0171, "u"},
    {0x0173, "u"},  {0x0175, "w"},  {0x0177, "y"},  {0x017A, "z"},  {0x017C, "z"}, {0x017E, "z"},
    {0x017F, "s"},  {0x0192, "f"},  {0x01A1, "o"},  {0x01B0, "u"},  {0x01CE, "a"}, {0x01D0, "i"},
    {0x01D2, "o"},  {0x01D4, "u"},  {0x0219, "s"},  {0x021B, "t"},  {0x0390, "ι"}, {0x03AC, "α"},
    {0x03AD, "ε"},  {0x03AE, "η"},  {0x03AF, "ι"},  {0x03B0, "υ"},  {0x03C2, "σ"}, {0x03CA, "ι"},
    {0x03CB, "υ"},  {0x03CC, "ο"},  {0x03CD, "υ"},  {0x03CE, "ω"},  {0x0439, "и"}, {0x0451, "е"},
};

// appendFolded finds entries by binary search, which needs ascending code points. An entry added
// out of order stops the build here instead of making some letters silently miss.
static_assert(std::is_sorted(std::begin(kFolds), std::end(kFolds),
                             [](const Fold& a, const Fold& b) { return a.from < b.from; }));

// Combining marks, as a name in decomposed form carries its accents.
bool isMark(char32_t c) {
  // Dropping these makes both spellings of a letter fold alike: "e" followed by U+0301 gives "e",
  // just as the single code point U+00E9 does through the table.
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Writes a lead byte that tells the length, then six bits in each following byte. U+03B1 takes the
// two-byte branch: 0x3B1 >> 6 is 0x0E and the low six bits are 0x31, giving CE B1.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Besides the ASCII blanks from tab to carriage return, the no-break space and the ideographic
// space part words too.
bool isSpace(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x00A0 || c == 0x3000; }

}  // namespace

// The order of steps matters: decode, replace stray bytes, drop marks, lower the case, then look
// up the fold. Existing content of out is kept, so several texts can be gathered in one buffer.
void appendFolded(std::string& out, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    // ASCII has no marks and no table entries, so it skips the decoding and the search; 'A' (65)
    // plus 32 is 'a' (97).
    if (byte < 0x80) {
      out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
      ++pos;
      continue;
    }
    // This call moves pos past the character, which is why the loop header has no step and the
    // continue below cannot loop forever.
    char32_t c = nextCodePoint(text, pos);
    // The range lies among the surrogates, which appendUtf8 would otherwise write as three bytes
    // that are not valid UTF-8.
    if (c >= 0xDC80 && c <= 0xDCFF) c = 0xFFFD;  // a stray byte
    if (isMark(c)) continue;
    c = lowerCaseCodePoint(c);
    auto fold = std::lower_bound(std::begin(kFolds), std::end(kFolds), c,
                                 [](const Fold& f, char32_t v) { return f.from < v; });
    // The search returns the first entry not below c, which need not be c itself. U+00F7 (÷) has
    // no entry and lands on U+00F8, so without the comparison it would come out as "o".
    if (fold != std::end(kFolds) && fold->from == c)
      out += fold->to;
    else
      appendUtf8(out, c);
  }
}

std::string foldedText(std::string_view text) {
  std::string out;
  // Only a first guess at the size: a stray byte grows from one byte to three.
  out.reserve(text.size());
  appendFolded(out, text);
  return out;
}

// Splits the text as typed and folds each word afterwards, so " Été  là" gives "ete" and "la". The
// double space adds no word, because flush skips an empty one.
std::vector<std::string> foldedWords(std::string_view typed) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(foldedText(word));
    word.clear();
  };
  for (size_t pos = 0; pos < typed.size();) {
    // Kept from before the decoding, so that start to pos spans the whole character and its bytes
    // are copied unchanged.
    const size_t start = pos;
    if (isSpace(nextCodePoint(typed, pos)))
      flush();
    else
      word.append(typed.substr(start, pos - start));
  }
  // The last word has no space after it to end it.
  flush();
  return words;
}

}  // namespace kiv
