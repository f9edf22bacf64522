// SPDX-License-Identifier: GPL-3.0-or-later
// Text in the Windows and DOS code pages old taggers wrote, read through the
// C library's converters. Windows-1252, the default, is read from a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kiv {

// Reads as Windows-1252.
constexpr uint32_t DefaultCodePage = 0;

// The code page numbers besides 0 that may be asked for, in ascending order.
std::span<const uint32_t> knownCodePages();

// A known code page that this system can also convert.
bool codePageSupported(uint32_t codePage);

// The bytes up to a NUL as at most maxUnits UTF-16 units, never ending in
// part of a character. A sequence the code page does not define becomes
// U+FFFD. A code page that is not supported reads as Windows-1252.
std::u16string decodeCodePage(std::span<const uint8_t> bytes, size_t maxUnits, uint32_t codePage);

}  // namespace kiv
