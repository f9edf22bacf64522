// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/tag_text.h"

#include <gtest/gtest.h>

#include "media/code_page.h"
#include "media/media_fixtures.h"

namespace kiv {
namespace {

using namespace test;

// The first byte of body is the text encoding and the rest is the text itself; text is the
// expected UTF-8 result and counts only when accepted is true.
struct TextCase {
  const char* name;
  Bytes body;
  bool accepted;
  std::string text;
};

// Joins times copies of unit, for texts whose characters take more than one byte: {'b', 0} three
// hundred times is 600 bytes of UTF-16.
Bytes repeated(const Bytes& unit, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

TEST(DecodeTagText, EncodingsAndLimits) {
  // The limit counts UTF-16 units, whatever the encoding: 300 letters come out as 254, and 254
  // units are 508 bytes. A character beyond the BMP takes two units, so after 253 letters it would
  // reach 255 and is left out whole.
  const TextCase cases[] = {
      {"latin, Windows-1252 high half", {0, 'C', 'a', 'f', 0xE9, ' ', 0x80, 0, 'x'}, true, "Café €"},
      {"latin cut to 254 units", Bytes{0} + Bytes(300, 'a'), true, std::string(254, 'a')},
      {"UTF-16 little-endian with mark", {1, 0xFF, 0xFE, 'O', 0, 'k', 0, 0, 0, 'x', 0}, true, "Ok"},
      {"UTF-16 big-endian with mark", {1, 0xFE, 0xFF, 0, 'O', 0x20, 0xAC}, true, "O€"},
      {"mark wins over encoding 3", {3, 0xFF, 0xFE, 'A', 0}, true, "A"},
      {"UTF-16 copy is 508 bytes", Bytes{1, 0xFF, 0xFE} + repeated({'b', 0}, 300), true,
       std::string(254, 'b')},
      {"encoding 2 without mark is big-endian", {2, 0, 'H', 0, 'i'}, true, "Hi"},
      {"UTF-16 odd last byte dropped", {2, 0, 'H', 0}, true, "H"},
      {"unpaired surrogate replaced", {2, 0xD8, 0x00, 0, 'x'}, true, "\xEF\xBF\xBDx"},
      {"encoding 1 without mark rejected", {1, 'A', 0, 'B', 0}, false, ""},
      {"unknown encoding rejected", {4, 'A'}, false, ""},
      {"empty body rejected", {}, false, ""},
      {"UTF-8 two bytes", {3, 0xC3, 0xA9}, true, "é"},
      {"UTF-8 three bytes", {3, 0xE2, 0x82, 0xAC}, true, "€"},
      {"UTF-8 four bytes beyond the BMP", {3, 0xF0, 0x9D, 0x84, 0x9E, '!'}, true, "𝄞!"},
      {"UTF-8 stray continuation ends the text", {3, 'a', 0x80, 'b'}, true, "a"},
      {"UTF-8 NUL ends the text", {3, 'a', 0, 'b'}, true, "a"},
      {"UTF-8 cut short at the end of the frame", {3, 'a', 0xE2, 0x82}, true, "a"},
      {"UTF-8 254 units", Bytes{3} + Bytes(300, 'c'), true, std::string(254, 'c')},
      {"UTF-8 pair never split at the limit", Bytes{3} + Bytes(253, 'd') + Bytes{0xF0, 0x9D, 0x84, 0x9E},
       true, std::string(253, 'd')},
  };
  for (const TextCase& c : cases) {
    // The starting text is a marker: a rejected body must return false and also leave the caller's
    // string as it was, while an accepted one replaces it.
    std::string text = "unchanged";
    EXPECT_EQ(decodeTagText(c.body, text, DefaultCodePage), c.accepted) << c.name;
    EXPECT_EQ(text, c.accepted ? c.text : "unchanged") << c.name;
  }
}

}  // namespace
}  // namespace kiv
