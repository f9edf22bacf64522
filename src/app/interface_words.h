// The six words of the interface, English unless the user's "lang.ini"
// (UTF-16LE "key=value" lines) replaces them, and the pictures made of them.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

struct App;

struct InterfaceWords {
  std::string noService = "No Service";    // the status bar's words
  std::string flightMode = "Flight Mode";
};

// The value after the first whole occurrence of key in text, up to a CR, a
// zero or the end, at most maxUnits code units; fallback when there is none.
std::string lookupWord(std::u16string_view text, std::u16string_view key, const std::string& fallback,
                       size_t maxUnits);
// The first 512 bytes of the file as UTF-16LE units; empty when unreadable.
std::u16string readWordsFile(const std::string& path);

void loadInterfaceWords(App& app);

}  // namespace kiv
