// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/tag_text.h"

#include <algorithm>
#include <climits>

#include "media/code_page.h"

namespace kiv {
namespace {

// Turns tag bytes into UTF-8 by way of UTF-16, because the length limit is counted in UTF-16
// units. decodeTagText picks a decoder from the encoding byte and any byte order mark, and
// utf16ToUtf8 makes the final text; utf8Field takes the same road for values already in UTF-8.
// trackNumberOf and yearOf read numbers straight from text and share nothing with the decoders.
constexpr size_t MaxUnits = TagTextUnits - 1;
constexpr size_t MaxUtf16Bytes = 2 * MaxUnits;

// Units of at most min(bytes, 508) bytes, up to the first zero unit.
std::u16string copyUtf16(std::span<const uint8_t> bytes, bool bigEndian) {
  // The division drops an odd last byte, so 7 bytes give 3 units and the loop never reads past the
  // end.
  size_t units = std::min(bytes.size(), MaxUtf16Bytes) / 2;
  std::u16string out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint8_t a = bytes[2 * i], b = bytes[2 * i + 1];
    auto unit = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    if (unit == 0) break;
    out.push_back(unit);
  }
  return out;
}

// The lead byte carries the top bits and each further byte six more: U+00E9 becomes C3 A9.
// Surrogates are not checked here; utf16ToUtf8 replaces lone ones before calling.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string decodeUtf8(std::span<const uint8_t> s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size() && out.size() < MaxUnits) {
    uint8_t lead = s[i];
    if (lead == 0 || (lead >= 0x80 && lead < 0xC0)) break;
    if (lead < 0x80) {
      out.push_back(lead);
      i += 1;
    } else if (lead < 0xE0) {
      // A character cut off by the end of the input ends the text, and what was decoded before it
      // is kept.
      if (s.size() - i < 2) break;
      out.push_back(static_cast<char16_t>((lead & 0x1F) << 6 | (s[i + 1] & 0x3F)));
      i += 2;
    } else if (lead >= 0xF0 && lead < 0xF8) {
      // Four bytes: characters beyond the BMP need a surrogate pair.
      if (s.size() - i < 4) break;
      char32_t c = char32_t(lead & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 |
                   char32_t(s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
      if (c > 0x10FFFF) {
        out.push_back(0xFFFD);
      } else if (c >= 0x10000) {
        // A pair goes in whole or not at all: with 253 units held there is room for one more, and
        // half a pair would be an unpaired surrogate.
        if (out.size() + 2 > MaxUnits) break;
        // U+1F600 less 0x10000 is 0xF600; its top ten bits give D83D and its low ten DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | c >> 10));
        out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
      } else {
        out.push_back(static_cast<char16_t>(c));
      }
      i += 4;
    } else {
      if (s.size() - i < 3) break;
      out.push_back(
          static_cast<char16_t>((lead & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)));
      i += 3;
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // The reverse of the split in decodeUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
      // U+1F600. The extra step of i passes the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    appendUtf8(out, c);
  }
  return out;
}

bool decodeTagText(std::span<const uint8_t> body, std::string& text, uint32_t codePage) {
  if (body.empty()) return false;
  uint8_t encoding = body[0];
  std::u16string units;
  // The order of the tests matters. Code page text is settled first, so its first bytes are never
  // taken for a byte order mark; for the other encodings a mark outranks what the encoding byte
  // says.
  if (encoding == 0) {
    units = decodeCodePage(body.subspan(1), MaxUnits, codePage);
  } else if (body.size() >= 3 && body[1] == 0xFF && body[2] == 0xFE) {
    units = copyUtf16(body.subspan(3), false);
  } else if (body.size() >= 3 && body[1] == 0xFE && body[2] == 0xFF) {
    units = copyUtf16(body.subspan(3), true);
  } else if (encoding == 2) {
    units = copyUtf16(body.subspan(1), true);
  } else if (encoding == 3) {
    units = decodeUtf8(body.subspan(1));
  } else {
    // Encoding 1 without a mark ends here too, since nothing tells its byte order.
    return false;
  }
  text = utf16ToUtf8(units);
  return true;
}

int32_t trackNumberOf(std::string_view text) {
  text = text.substr(0, text.find('/'));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    // "-2147483648" also leaves here, with the right result.
    if (value > INT32_MAX) return negative ? INT32_MIN : INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t yearOf(std::string_view text) {
  int32_t year = 0;
  // Stopping after four digits makes "20190503" 2019 and keeps the result at 9999 or below.
  for (size_t i = 0; i < text.size() && i < 4 && text[i] >= '0' && text[i] <= '9'; ++i)
    year = year * 10 + (text[i] - '0');
  return year;
}

std::string utf8Field(std::span<const uint8_t> bytes) { return utf16ToUtf8(decodeUtf8(bytes)); }

}  // namespace kiv
