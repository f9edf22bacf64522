// SPDX-License-Identifier: GPL-3.0-or-later
// `kiv --list-songs DIR` and `kiv --list-folders DIR`: the song search the
// screens use, printed with end after each path: a newline, or NUL for
// names that may hold newlines themselves. The search keeps its index in
// songIndexFile, as the program's does; without one it reads every folder.
// Return the exit code.
#pragma once

#include <ostream>
#include <string>

namespace kiv {

int listSongsCommand(const std::string& dir, std::ostream& out, std::ostream& err, char end = '\n',
                     const std::string& songIndexFile = {});
int listFoldersCommand(const std::string& dir, std::ostream& out, std::ostream& err, char end = '\n',
                       const std::string& songIndexFile = {});

}  // namespace kiv
