// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a song or a folder from outside (a file manager, another start, a
// remote's URI): the folder becomes the root and the song, or the folder's
// first song, plays.
#pragma once

#include <string>

namespace kiv {

struct App;

// path is absolute. False, with a log line, when it holds no song to play.
bool openPath(App& app, const std::string& path);

}  // namespace kiv
