// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/play_state_sink.h"

namespace kiv {

// Tags with a path but no title, artist or album are posted as none, still under Buffering.
void PlayStateSink::ready(TrackTags tags) {
  const bool none = tags.title.empty() && tags.artist.empty() && tags.album.empty();
  post_(PlayerEvent{PlayerState::Buffering, none ? std::nullopt : std::optional(std::move(tags))});
}

}  // namespace kiv
