// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/front_commands.h"

#include <cstdio>
#include <iostream>

#include "app/option_values.h"
#include "app/user_folders.h"
#include "library/list_commands.h"
#include "library/song_index.h"
#include "platform/files.h"

namespace kiv {

namespace {

// The lists print nothing but the list: a cache folder that cannot be
// made only leaves the index out.
std::string listIndexFile(const Options& o) {
  std::string folder = o.cacheDir.empty() ? cacheFolder() : o.cacheDir;
  // With noIndex set, the check is short-circuited and the cache folder is not touched.
  return songIndexFile(o, !o.noIndex && ownFolderProblem(folder).empty() ? folder : std::string());
}

bool listsOnly(const Options& o) {
  return (!o.listSongs.empty() || !o.listFolders.empty()) &&
         o.registration == Options::Registration::None && o.backlight.empty() && o.audioSink.empty();
}

}  // namespace

std::string songIndexFile(const Options& o, const std::string& cacheDir) {
  // An empty cacheDir has to stop here: joined with the slash, it would name a file in the root
  // directory.
  return o.noIndex || cacheDir.empty() ? std::string() : cacheDir + "/" + SongIndexFileName;
}

int listCommand(const Options& o) {
  // A file name may hold a line feed but no zero byte, so the zero ending keeps such paths apart.
  const char end = o.nullAfterPath ? '\0' : '\n';
  // When both lists are asked for, the songs win and the folders are not printed.
  if (!o.listSongs.empty())
    return listSongsCommand(o.listSongs, std::cout, std::cerr, end, listIndexFile(o));
  return listFoldersCommand(o.listFolders, std::cout, std::cerr, end, listIndexFile(o));
}

// runProgram parses the same arguments again without looking at the result, so false may be
// returned only after a successful parse. Help wins over version, and both over a list.
bool answeredWithoutPlayer(int argc, char** argv, int& code) {
  Options o;
  std::string error;
  code = 0;
  if (!parseOptions(argc, argv, o, error)) {
    std::fprintf(stderr, "kiv: %s\n", error.c_str());
    code = 2;
  } else if (o.help) {
    std::fputs(usageText(), stdout);
  } else if (o.version) {
    std::puts("kiv v" KIV_VERSION);
  } else if (!listsOnly(o)) {
    return false;
  } else if (std::string problem = pathValueProblem(o); !problem.empty()) {
    std::fprintf(stderr, "kiv: %s\n", problem.c_str());
    code = 2;
  } else {
    code = listCommand(o);
  }
  return true;
}

}  // namespace kiv
