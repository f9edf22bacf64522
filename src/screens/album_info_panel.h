// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's info panel: the centre album's artist, name, small cover
// and numbered track list, turned in place of the centre cover. Its rows
// share their columns with the now-playing track list; its list scrolls
// and glides like the other lists, and a tapped row plays.
#pragma once

namespace kiv {

struct App;

// Builds the panel for the centre album unless it shows that album already;
// either way the list goes back to its top.
void buildAlbumInfoPanel(App& app);
// The info button and the centre cover: the cover turns into the panel, or
// back.
void flipAlbumInfoPanel(App& app);
// Whether a touch point is on the panel as it is drawn.
bool onAlbumInfoPanel(const App& app, int x, int y);
// The song row of the panel under a touch point; -1 off the rows.
int albumInfoRowAt(const App& app, int x, int y);
// The open panel, its pressed row and the playing song's marker.
void paintAlbumInfoPanel(App& app);

}  // namespace kiv
