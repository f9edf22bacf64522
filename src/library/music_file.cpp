/*
 * Recognises music by the last four bytes of a name, with ASCII letters lowered: "A.MP3" passes,
 * while "a.flac" fails because its fourth byte from the end is "f", not a dot.
 */
#include "library/music_file.h"

namespace kiv {

bool isMusicFile(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view end = name.substr(name.size() - 4);
  if (end[0] != '.') return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  char a = lower(end[1]), b = lower(end[2]), c = end[3];
  if (a == 'm' && b == 'p') return c == '3' || c == '2';
  if (a == 'w' && b == 'm') return lower(c) == 'a';
  if (a == 'w' && b == 'a') return lower(c) == 'v';
  return false;
}

}  // namespace kiv
