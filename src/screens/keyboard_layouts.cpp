// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/keyboard_layouts.h"

#include <cstdlib>
#include <utility>

namespace kiv {

namespace {

// Picks the rows of letters for an on-screen keyboard from the locale, and holds the page of
// digits and the related characters a long press brings up. The locale read from the environment
// is matched against a table, and Qwerty serves every name the table does not cover. The text is
// UTF-8, so a row or a list of forms must go through splitCharacters and must not be indexed by
// byte. The tables are constant, and the lookups keep no state between calls.
constexpr KeyboardLayout Qwerty{"qwerty", "abc", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}};
constexpr KeyboardLayout Qwertz{"qwertz", "abc", {"qwertzuiopü", "asdfghjklöä", "yxcvbnm"}};
constexpr KeyboardLayout Azerty{"azerty", "abc", {"azertyuiop", "qsdfghjklm", "wxcvbn"}};
constexpr KeyboardLayout Spanish{"spanish", "abc", {"qwertyuiop", "asdfghjklñ", "zxcvbnm"}};
constexpr KeyboardLayout Nordic{"nordic", "abc", {"qwertyuiopå", "asdfghjklöä", "zxcvbnm"}};
constexpr KeyboardLayout Greek{"greek", "αβγ", {"ςερτυθιοπ", "ασδφγηξκλ", "ζχψωβνμ"}};
constexpr KeyboardLayout Russian{"russian", "абв", {"йцукенгшщзх", "фывапролджэ", "ячсмитьбю"}};
constexpr KeyboardLayout Ukrainian{"ukrainian", "абв", {"йцукенгшщзхї", "фівапролджє", "ячсмитьбю"}};

// By language, and where a country writes it on another layout, by both.
constexpr std::pair<std::string_view, const KeyboardLayout*> LayoutByLocale[] = {
    {"fr_CA", &Qwerty}, {"fr_CH", &Qwertz}, {"de", &Qwertz},    {"fr", &Azerty},
    {"es", &Spanish},   {"sv", &Nordic},    {"fi", &Nordic},    {"el", &Greek},
    {"ru", &Russian},   {"be", &Russian},   {"uk", &Ukrainian},
};

constexpr std::array<std::string_view, 3> Symbols{"1234567890", "@#$&*-+()/", ".,?!'\":;"};

// The Latin-1 and Latin Extended-A small letters under their base letter,
// the Greek tonos and dialytika forms, the Cyrillic letters of the
// neighbouring alphabets, and the typographic forms of punctuation.
constexpr std::pair<std::string_view, std::string_view> Accents[] = {
    {"a", "àáâäãåæāăą"}, {"c", "çćĉċč"},      {"d", "ďđð"},  {"e", "èéêëēĕėęě"}, {"g", "ĝğġģ"},
    {"h", "ĥħ"},         {"i", "ìíîïĩīĭįıĳ"}, {"j", "ĵ"},    {"k", "ķĸ"},        {"l", "ĺļľŀł"},
    {"n", "ñńņňŉŋ"},     {"o", "òóôöõøōŏőœ"}, {"r", "ŕŗř"},  {"s", "ßśŝşšſ"},    {"t", "ţťŧþ"},
    {"u", "ùúûüũūŭůűų"}, {"w", "ŵ"},          {"y", "ýÿŷ"},  {"z", "źżž"},       {"α", "ά"},
    {"ε", "έ"},          {"η", "ή"},          {"ι", "ίϊΐ"},  {"ο", "ό"},         {"υ", "ύϋΰ"},
    {"ω", "ώ"},          {"σ", "ς"},          {"е", "ёє"},   {"и", "іїй"},       {"у", "ў"},
    {"г", "ґ"},          {"ь", "ъ"},          {"-", "–—_"},  {"'", "’‘`"},       {"\"", "“”„«»"},
    {"?", "¿"},          {"!", "¡"},          {"$", "€£¥¢"}, {"*", "•·†"},       {"0", "°"},
    {"1", "¹½¼"},        {"2", "²"},          {"3", "³¾"},   {"&", "§"},
};

}  // namespace

const KeyboardLayout& layoutForLocale(std::string_view locale) {
  // "de_DE.UTF-8@euro": the language and country come before the dot or at.
  locale = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view language = locale.substr(0, locale.find('_'));
  // The full name is tried before the language. "fr_CH" stops here at Qwertz, while the language
  // pass alone would give it Azerty; "de_DE" has no entry of its own and falls through to "de".
  for (const auto& [name, layout] : LayoutByLocale)
    if (name == locale) return *layout;
  for (const auto& [name, layout] : LayoutByLocale)
    if (name == language) return *layout;
  return Qwerty;
}

std::string keyboardLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset, so the next one decides.
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

const std::array<std::string_view, 3>& symbolRows() { return Symbols; }

std::vector<std::string> splitCharacters(std::string_view row) {
  std::vector<std::string> characters;
  // The length starts at 1, so the loop moves on even from a stray continuation byte. "öä" is four
  // bytes and gives two strings.
  for (size_t i = 0; i < row.size();) {
    size_t length = 1;
    // Continuation bytes are 10xxxxxx.
    while (i + length < row.size() && (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80)
      ++length;
    characters.emplace_back(row.substr(i, length));
    i += length;
  }
  return characters;
}

std::vector<std::string> longPressChoices(std::string_view character) {
  std::vector<std::string> choices{std::string(character)};
  // The key is compared as a whole string and the bases are small letters, so "A" gets only
  // itself, while "a" gets eleven choices: itself and its ten forms.
  for (const auto& [base, forms] : Accents)
    if (base == character)
      for (std::string& form : splitCharacters(forms)) choices.push_back(std::move(form));
  return choices;
}

}  // namespace kiv
