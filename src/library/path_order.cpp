// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/path_order.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kiv {
namespace {

struct CaseRun {
  char32_t first, last;
  int32_t delta;
  uint32_t step;  // 2 where upper and lower case alternate
};

constexpr CaseRun kLowerCaseRuns[] = {
#include "library/lower_case_table.inc"
};

constexpr std::array<unsigned char, 128> asciiLowerTable() {
  std::array<unsigned char, 128> t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return t;
}
constexpr auto kAsciiLower = asciiLowerTable();

// The separator sorts as the backslash the order was made with: after the
// digits and capitals, before "_" and the lower-case letters. Folders thus
// keep the places their names have always had ("Disc1" before "Disc/Sub").
constexpr std::array<unsigned char, 128> asciiOrderTable() {
  std::array<unsigned char, 128> t = kAsciiLower;
  t['/'] = '\\';
  return t;
}
constexpr auto kAsciiOrder = asciiOrderTable();

char32_t orderedCodePoint(char32_t c) { return c < 128 ? kAsciiOrder[c] : lowerCaseCodePoint(c); }

char32_t escapedByte(unsigned char b) { return 0xDC00 + b; }

}  // namespace

char32_t nextCodePoint(std::string_view text, size_t& pos) {
  auto byteAt = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byteAt(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length;
  char32_t c;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return escapedByte(lead);
  }
  if (text.size() - pos < static_cast<size_t>(length)) {
    ++pos;
    return escapedByte(lead);
  }
  for (int i = 1; i < length; ++i) {
    unsigned char b = byteAt(pos + i);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return escapedByte(lead);
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return escapedByte(lead);
  }
  pos += length;
  return c;
}

char32_t lowerCaseCodePoint(char32_t c) {
  if (c < 128) return kAsciiLower[c];
  auto run = std::upper_bound(std::begin(kLowerCaseRuns), std::end(kLowerCaseRuns), c,
                              [](char32_t v, const CaseRun& r) { return v < r.first; });
  if (run == std::begin(kLowerCaseRuns)) return c;
  --run;
  if (c > run->last || (c - run->first) % run->step != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

bool pathLess(std::string_view a, std::string_view b) {
  // Sorted paths share long prefixes. Identical bytes map alike, so the
  // walk may start after the last ASCII byte before the first difference:
  // an ASCII byte is always a code point of its own, so decoding both
  // strings from there stays in step.
  size_t same =
      std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
  while (same > 0 && static_cast<unsigned char>(a[same - 1]) >= 0x80) --same;
  size_t i = same, j = same;
  while (i < a.size() && j < b.size()) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[j]);
    // Plain ASCII decides most comparisons without decoding.
    if (x < 0x80 && y < 0x80) {
      if (x != y) {
        unsigned char lx = kAsciiOrder[x], ly = kAsciiOrder[y];
        if (lx != ly) return lx < ly;
      }
      ++i, ++j;
      continue;
    }
    char32_t cx = orderedCodePoint(nextCodePoint(a, i));
    char32_t cy = orderedCodePoint(nextCodePoint(b, j));
    if (cx != cy) return cx < cy;
  }
  return i == a.size() && j < b.size();
}

}  // namespace kiv
