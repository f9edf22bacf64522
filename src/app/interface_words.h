// SPDX-License-Identifier: GPL-3.0-or-later
// The six words of the interface, English unless the user's "lang.ini"
// ("key=value" lines in UTF-16LE, or UTF-8) replaces them, and the pictures
// made of them.
#pragma once

#include <string>
#include <string_view>

#include "context/interface_words_state.h"

namespace kiv {

struct App;

// The value after the first whole occurrence of key in text, up to a CR, a
// zero or the end, at most maxUnits code units; fallback when there is none.
std::string lookupWord(std::u16string_view text, std::u16string_view key, const std::string& fallback,
                       size_t maxUnits);
// The file's first 256 characters as UTF-16 units: UTF-8 when it has UTF-8's
// mark or is UTF-8 without zero bytes, else UTF-16LE; empty when unreadable.
// A UTF-8 file's line feeds come as carriage returns: they end a value.
std::u16string readWordsFile(const std::string& path);

void loadInterfaceWords(App& app);

}  // namespace kiv
