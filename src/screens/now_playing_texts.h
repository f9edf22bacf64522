// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing texts as pictures: title, album and artist, the album
// position and the time texts.
#pragma once

#include "context/stale_screens.h"

namespace kiv {

struct App;

// From the playing song's title, album and artist.
void renderTitleTexts(App& app);
// "n of m" of the queue's cursor.
void renderAlbumPosition(App& app);
// The player's message (playback/player_message.h), wrapped.
void renderPlayerMessage(App& app);
// Renders only the texts whose figure changed.
void renderTime(App& app, const ShownTime& time);

}  // namespace kiv
