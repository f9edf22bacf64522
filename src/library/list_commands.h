// `kiv --list-songs DIR` and `kiv --list-folders DIR`: the song search the
// screens use, printed one path per line. Return the exit code.
#pragma once

#include <ostream>
#include <string>

namespace kiv {

int listSongsCommand(const std::string& dir, std::ostream& out, std::ostream& err);
int listFoldersCommand(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace kiv
