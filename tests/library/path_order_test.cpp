// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/path_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "library/path_list.h"

namespace kiv {
namespace {

TEST(PathOrder, LowerCaseMappingCoversLatinGreekCyrillic) {
  struct Case {
    char32_t in, out;
  } cases[] = {
      {U'A', U'a'},       {U'z', U'z'},     {U'_', U'_'},     {0x00C9, 0x00E9},  // É
      {0x00DF, 0x00DF},                      // ß has no simple upper/lower pair
      {0x0130, U'i'},                        // İ: simple mapping, not the two-character one
      {0x0178, 0x00FF},                      // Ÿ
      {0x0100, 0x0101},   {0x0101, 0x0101},  // alternating Latin Extended-A
      {0x1E9E, 0x00DF},                      // ẞ
      {0x0391, 0x03B1},   {0x03A3, 0x03C3}, {0x03C2, 0x03C2},  // Α Σ ς
      {0x0386, 0x03AC},                                        // Ά
      {0x0410, 0x0430},   {0x042F, 0x044F}, {0x0401, 0x0451},  // А Я Ё
      {0x0460, 0x0461},                                        // Ѡ
      {0x212A, U'k'},                                          // Kelvin sign
      {0xFF21, 0xFF41},                                        // fullwidth A
      {0x10400, 0x10428},                                      // Deseret
      {0x4E2D, 0x4E2D},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lowerCaseCodePoint(c.in), c.out) << std::hex << static_cast<uint32_t>(c.in);
  }
}

TEST(PathOrder, DecodesUtf8AndEscapesEveryStrayByte) {
  struct Case {
    std::string text;
    std::vector<char32_t> points;
  } cases[] = {
      {"a\xC3\xA9", {U'a', 0xE9}},
      {"\xF0\x9F\x8E\xB5", {0x1F3B5}},
      {"\xE9t\xE9", {0xDCE9, U't', 0xDCE9}},                   // Latin-1 text
      {"\xC0\xAF", {0xDCC0, 0xDCAF}},                          // overlong "/"
      {"\xED\xA0\x80", {0xDCED, 0xDCA0, 0xDC80}},              // encoded surrogate
      {"\xE2\x82", {0xDCE2, 0xDC82}},                          // cut short
      {"\xF4\x90\x80\x80", {0xDCF4, 0xDC90, 0xDC80, 0xDC80}},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    for (size_t pos = 0; pos < c.text.size();) got.push_back(nextCodePoint(c.text, pos));
    EXPECT_EQ(got, c.points) << c.text;
  }
}

TEST(PathOrder, ComparesIgnoringCaseThenByLength) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"/a", "/B", true},
      {"/B", "/a", false},
      {"/abc", "/ABC", false},
      {"/ABC", "/abc", false},  // equal is not less
      {"/ab", "/abc", true},
      {"/abc", "/ab", false},
      {"/Music", "/Music/Album", true},  // a parent before its subfolders
      {"/A B", "/A/b", true},            // blank before slash
      {"/Z", "/_", false},               // lower-case mapping: "_" before letters
      {"/9", "/A", true},
      {"/\xC3\x89t\xC3\xA9", "/\xC3\xA9T\xC3\xA9", false},  // Été == été
      {"/\xC3\xA9", "/f", false},                           // é after every ASCII letter
      {"/\xCE\xA3", "/\xCF\x84", true},                     // Σ < τ
      {"/\xD0\xAF", "/\xD0\xB0", false},                    // Я > а
      {"/caf\xE9", "/cafz", false},                         // stray byte after 'z'
      {"/caf\xE9", "/caf\xC3\xA9", false},                  // and after é
  };
  for (const Case& c : cases) EXPECT_EQ(pathLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

// On arbitrary bytes the order must stay a strict weak order, or the sorts
// would be undefined.
TEST(PathOrder, IsAStrictWeakOrderOnArbitraryBytes) {
  std::mt19937 rng(5);
  const char alphabet[] = {'a',    'A',    'z',    '/',    '_',    '\xC3', '\xA9', '\x89',
                           '\xCE', '\xA3', '\xE9', '\xF0', '\x9F', '\x80', '\xFF', '0'};
  std::vector<std::string> names(300);
  for (std::string& n : names) {
    int length = static_cast<int>(rng() % 6);
    for (int i = 0; i < length; ++i) n.push_back(alphabet[rng() % sizeof alphabet]);
  }
  for (const auto& a : names) {
    EXPECT_FALSE(pathLess(a, a));
    for (const auto& b : names) {
      EXPECT_FALSE(pathLess(a, b) && pathLess(b, a));
    }
  }
  PathList sorted;
  for (const std::string& n : names) sorted.push_back(n);
  sortPathList(sorted);
  for (size_t i = 0; i + 1 < sorted.size(); ++i) EXPECT_FALSE(pathLess(sorted[i + 1], sorted[i]));
  for (size_t i = 0; i < sorted.size(); ++i) {
    for (size_t j = i + 1; j < sorted.size(); ++j) EXPECT_FALSE(pathLess(sorted[j], sorted[i]));
  }
}

// The separator sorts as a backslash: after digits, blanks and capitals,
// before "_" and the lower-case letters.
TEST(PathOrder, SeparatorSortsAsBackslash) {
  PathList list = {"/Disc_x", "/Disc/Sub", "/Disc1", "/Disc 2", "/Disc", "/Disca", "/Disc]", "/Disc["};
  sortPathList(list);
  EXPECT_EQ(list, (PathList{"/Disc", "/Disc 2", "/Disc1", "/Disc[", "/Disc/Sub", "/Disc]", "/Disc_x",
                            "/Disca"}));
  // The same on the path that decodes characters beyond ASCII.
  EXPECT_TRUE(
      pathLess("/\xC3\xA9"
               "1",
               "/\xC3\xA9/x"));
  EXPECT_TRUE(pathLess("/\xC3\xA9/x", "/\xC3\xA9_"));
}

TEST(PathOrder, SortIsStableForEqualPaths) {
  PathList list = {"/b", "/A", "/B", "/a"};
  sortPathList(list);
  EXPECT_EQ(list, (PathList{"/A", "/a", "/b", "/B"}));
}

}  // namespace
}  // namespace kiv
