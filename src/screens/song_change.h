// SPDX-License-Identifier: GPL-3.0-or-later
// The screens' side of a song change: the steps that bring what playback
// left stale up to date, and each step on its own for the screens' use.
#pragma once

#include <string>

namespace kiv {

struct App;

// Runs after each event: applies and clears the record of what is stale.
void applyStaleScreens(App& app);

// The album picture for the song's folder.
void showSongPicture(App& app, const std::string& songPath);
// The info bar's height from the new title, album and artist texts.
void layoutTitlePanel(App& app);
// The track list panel from the album list.
void buildTrackListPanel(App& app);

}  // namespace kiv
