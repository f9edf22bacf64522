// SPDX-License-Identifier: GPL-3.0-or-later
// The song list screen: rows from the label ring, the header and the title.
#pragma once

namespace kiv {

struct App;

// Paints the rows for list offset o (pixels), then the header and title.
void paintSongList(App& app, int o);
// After a song search: the list starts at the top with a fresh ring,
// its limits and its title.
void songListRebuilt(App& app);
// The header band at the screen's width, anew when the window changed size.
void fitSongHeader(App& app);

}  // namespace kiv
