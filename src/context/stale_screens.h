// SPDX-License-Identifier: GPL-3.0-or-later
// What a song change left stale on the screens. Playback records it; the
// screens bring it up to date after each event, before the state is
// published, so playback never calls up into them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kiv {

// The elapsed and the remaining seconds, the latter below 0 while playing.
struct ShownTime {
  int32_t elapsed = 0, remaining = 0;
};

struct StaleScreens {
  bool titleTexts = false;                 // the title, album and artist changed
  bool albumFlowList = false;              // the queue was formed afresh
  std::optional<std::string> songPicture;  // the song whose picture to show
  bool albumList = false;                  // the album list was rebuilt
  bool albumPosition = false;              // the cursor's "n of m" changed
  std::optional<ShownTime> shownTime;      // what the time texts are to show
  bool playingAlbum = false;               // the flow turns to the playing song's album
  bool glides = false;                     // a move through the queue stops the glides
  bool playerMessage = false;              // the player's message changed
};

}  // namespace kiv
