// SPDX-License-Identifier: GPL-3.0-or-later
// What the headless player knows of a song, measured by the media info
// reader as the program measures any song: playable when the reader takes
// it for audio, as long as it measures, with the tags it holds.
#pragma once

#include "platform/headless/simulated_player.h"

namespace kiv {

SongFactsReader songFactsFromFiles();

}  // namespace kiv
