// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_name_title.h"

namespace kiv {

std::string fileNameTitle(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash < 2) return {};
  // Four characters, not bytes, so a name never ends in half a character.
  size_t end = path.size();
  for (int chars = 0; chars < 4 && end > slash + 1; ++chars) {
    do --end;
    while (end > slash + 1 && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80);
  }
  return std::string(path.substr(slash + 1, end - (slash + 1)));
}

}  // namespace kiv
