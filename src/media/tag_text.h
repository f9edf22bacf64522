// SPDX-License-Identifier: GPL-3.0-or-later
// Text inside ID3 tags: the encodings the reader accepts, limited in UTF-16
// units the way the track lists and cache files expect, delivered as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kiv {

// Room for a tag text, terminator included, in UTF-16 units.
constexpr size_t TagTextUnits = 255;

// Decodes a text frame body (its encoding byte first); text declared
// ISO-8859-1 is read in `codePage` (see code_page.h). Returns false, leaving
// `text` as it was, for an encoding it does not read.
bool decodeTagText(std::span<const uint8_t> body, std::string& text, uint32_t codePage);

// UTF-8 up to a NUL, a stray continuation byte or TagTextUnits - 1 units.
std::u16string decodeUtf8(std::span<const uint8_t> bytes);

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// A UTF-8 tag value as the fields hold it: cut as decodeUtf8 cuts.
std::string utf8Field(std::span<const uint8_t> bytes);

// strtol's reading of a track text ("3/12" is 3): blanks, a sign, the
// leading digits.
int32_t trackNumberOf(std::string_view text);

// The year a date begins with ("2019-05-03" is 2019); 0 without one.
int32_t yearOf(std::string_view text);

}  // namespace kiv
