// SPDX-License-Identifier: GPL-3.0-or-later
// The letters the on-screen keyboard offers: the locale's keyboard layout
// where it is known (plain QWERTY otherwise), the page of digits and
// punctuation, and the accented forms a long press on a key brings up.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct KeyboardLayout {
  std::string_view name;                    // "qwerty", "qwertz", "azerty", "greek", ...
  std::string_view lettersKey;              // the label that leads back from the digits
  std::array<std::string_view, 3> letters;  // the three rows of letters, UTF-8
};

// The layout for a locale name as in LANG ("de_DE.UTF-8", "fr_CA", "C").
const KeyboardLayout& layoutForLocale(std::string_view locale);
// The locale whose layout applies: LC_ALL, else LC_MESSAGES, else LANG.
std::string keyboardLocale();
inline const KeyboardLayout& layoutFromEnvironment() { return layoutForLocale(keyboardLocale()); }

// The three rows of the digits and punctuation page.
const std::array<std::string_view, 3>& symbolRows();

// A row's characters, one UTF-8 string each.
std::vector<std::string> splitCharacters(std::string_view row);

// What a long press on the key offers: the key's own character first, then
// its accented and related forms; just the character when it has none.
std::vector<std::string> longPressChoices(std::string_view character);

}  // namespace kiv
