// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/song_facts.h"

#include <memory>

#include "media/media_info_reader.h"

namespace kiv {

SongFactsReader songFactsFromFiles() {
  // A reader of its own: the shared one is the cache worker's too.
  auto reader = std::make_shared<MediaInfoReader>();
  return [reader](const std::string& path) {
    SongFacts facts;
    std::lock_guard hold(reader->objectLock());
    if (reader->open(path)) {
      facts.seconds = reader->durationMs() / 1000.0;
      facts.playable = facts.seconds > 0;
    }
    TrackInfo tags;
    reader->readTags(tags, true, {});
    reader->close();
    facts.title = tags.title;
    facts.artist = tags.artist;
    facts.album = tags.album;
    return facts;
  };
}

}  // namespace kiv
