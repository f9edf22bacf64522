// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/locale_time.h"

#include <langinfo.h>
#include <locale.h>

namespace kiv {

namespace {

// Drops what a removed field leaves behind: its separator or space.
void dropTrailingSeparators(std::string& picture) {
  while (!picture.empty() && (picture.back() == ':' || picture.back() == '.' || picture.back() == ' '))
    picture.pop_back();
}

// Letters are quoted so that they cannot read as fields: "%Hh%M" becomes HH'h'mm.
void appendLiteral(std::string& picture, char c) {
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (letter) picture += '\'';
  picture += c;
  if (letter) picture += '\'';
}

}  // namespace

std::string timePictureFromStrftime(std::string_view format) {
  std::string picture;
  for (size_t i = 0; i < format.size(); ++i) {
    // A lone % at the end has no conversion after it and is kept as text.
    if (format[i] != '%' || i + 1 == format.size()) {
      appendLiteral(picture, format[i]);
      continue;
    }
    char c = format[++i];
    // Flags and the E and O modifiers change only how a field is printed, so %-I is read as %I.
    while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0') && i + 1 < format.size())
      c = format[++i];
    switch (c) {
      case 'H': picture += "HH"; break;
      case 'k': picture += 'H'; break;
      case 'I': picture += "hh"; break;
      case 'l': picture += 'h'; break;
      case 'M': picture += "mm"; break;
      case 'R':
      case 'T': picture += "HH:mm"; break;
      case 'r': picture += "hh:mm"; break;
      // "%H:%M:%S" has reached "HH:mm:" here, and the colon goes with the seconds.
      case 'S':
      case 'p':
      case 'P': dropTrailingSeparators(picture); break;
      case '%': picture += '%'; break;
      default: break;
    }
  }
  dropTrailingSeparators(picture);
  // "%p %I:%M" leaves " hh:mm", whose space is cut here. For an empty picture npos erases nothing.
  picture.erase(0, picture.find_first_not_of(' '));  // a marker that led
  return picture;
}

std::string localeShortTimePicture() {
  locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
  if (!locale) return "HH:mm";
  // The format string belongs to the locale object, so it is turned into a picture before that is
  // freed.
  std::string picture = timePictureFromStrftime(nl_langinfo_l(T_FMT, locale));
  freelocale(locale);
  return picture.empty() ? "HH:mm" : picture;
}

}  // namespace kiv
