// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// The title a song without a tag title gets: the name after the last '/'
// (one found at index 2 or later) without the extension's four characters;
// empty when there is no such '/'.
std::string fileNameTitle(std::string_view path);

}  // namespace kiv
