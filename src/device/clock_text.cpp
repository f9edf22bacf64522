// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/clock_text.h"

namespace kiv {

namespace {

void appendNumber(std::string& out, int value, bool twoDigits) {
  if (twoDigits && value < 10) out += '0';
  out += std::to_string(value);
}

}  // namespace

std::string formatTimePicture(const LocalTime& time, std::string_view picture) {
  std::string out;
  for (size_t i = 0; i < picture.size();) {
    char c = picture[i];
    if (c == '\'') {
      // An unclosed quote runs to the end of the picture; i then passes the size by one, which
      // still ends the loop. Quotes themselves are dropped, so two in a row add nothing.
      size_t end = picture.find('\'', i + 1);
      if (end == std::string_view::npos) end = picture.size();
      out.append(picture.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // Equal neighbours form one field, so "h:mm tt" at 13:05 gives "1:05 PM".
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    bool two = run >= 2;  // longer runs read as two letters
    switch (c) {
      // Hours 0 and 12 both leave remainder 0 and show as 12.
      case 'h': appendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, two); break;
      case 'H': appendNumber(out, time.hour, two); break;
      case 'm': appendNumber(out, time.minute, two); break;
      case 's': appendNumber(out, time.second, two); break;
      case 't': out += two ? (time.hour < 12 ? "AM" : "PM") : (time.hour < 12 ? "A" : "P"); break;
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace kiv
