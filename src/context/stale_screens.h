// What a song change left stale on the screens. Playback records it; the
// screens bring it up to date after each event, before the state is
// published, so playback never calls up into them.
#pragma once

#include <optional>
#include <string>

namespace kiv {

struct StaleScreens {
  bool titlePanel = false;     // the title, album and artist texts changed
  bool albumFlowList = false;  // the queue was formed afresh
  std::optional<std::string> songPicture;  // the song whose picture to show
  bool albumList = false;      // the album list was rebuilt
  bool playingAlbum = false;   // the flow turns to the playing song's album
  bool glides = false;         // a move through the queue stops the glides
};

}  // namespace kiv
