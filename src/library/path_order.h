// SPDX-License-Identifier: GPL-3.0-or-later
// The one sort order of folders and songs: code points compared after the
// Unicode simple lower-case mapping, independent of the locale. A byte that
// is not part of valid UTF-8 stands for U+DC00 + byte (a lone surrogate, so
// it never equals a real character), so every name has a fixed place. The
// separator "/" sorts where a backslash would.
#pragma once

#include <cstdint>
#include <string_view>

namespace kiv {

// Decodes one code point at text[pos] and advances pos past it.
char32_t nextCodePoint(std::string_view text, size_t& pos);

char32_t lowerCaseCodePoint(char32_t c);

// Strict weak order; a prefix sorts before the longer path.
bool pathLess(std::string_view a, std::string_view b);

}  // namespace kiv
