// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 appears only where a file format demands it; these convert at
// that edge. Invalid UTF-8 becomes U+FFFD, one per bad byte.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
// Cuts to at most maxUnits code units without splitting a surrogate pair.
void cutUtf16(std::u16string& text, size_t maxUnits);

}  // namespace kiv
