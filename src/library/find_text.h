// SPDX-License-Identifier: GPL-3.0-or-later
// The text search's folding (the search typed into the song list, not the
// scan for music in song_search.h): lower case by the program's one case
// table, accents and other marks dropped, a few letters spelt out ("ß" as
// "ss"), so that "beyonce" finds "Beyoncé" and "STRASSE" finds "Straße".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Appends text folded to out. A byte that is not part of valid UTF-8 folds
// to U+FFFD, which nothing typed matches.
void appendFolded(std::string& out, std::string_view text);
std::string foldedText(std::string_view text);

// The folded words of what was typed: split at white space, empty ones
// dropped.
std::vector<std::string> foldedWords(std::string_view typed);

}  // namespace kiv
