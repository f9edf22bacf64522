// SPDX-License-Identifier: GPL-3.0-or-later
// Native paths: UTF-8 bytes, "/" separators, root "/", no trailing slash
// except the root. Names need not be valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// The path cut at its last "/", or "/" when that is the first character.
// A path without any "/" has no folder and gives "".
std::string folderOfPath(std::string_view path);

// folder + "/" + name, without doubling the root's slash.
std::string childPath(std::string_view folder, std::string_view name);

// The enumeration pattern logged for a folder: "folder/*", "/*" at the root.
std::string folderPattern(std::string_view folder);

// An absolute path with repeated slashes, "." parts and the trailing slash
// removed; a relative one is taken from cwd. ".." parts are resolved through
// the file system, since cutting them by text is wrong below a symbolic link.
// Returns "" when the path cannot be made absolute.
std::string absoluteFolderPath(std::string_view path, std::string_view cwd);

}  // namespace kiv
