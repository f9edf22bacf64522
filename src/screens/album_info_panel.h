// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's info panel: the centre album's artist, name, small cover
// and numbered track list, turned in place of the centre cover. It is a
// track sheet like the now-playing track list, drawn through a ring of rows,
// so a long album costs only the rows in view; its list scrolls and glides
// like the other lists, and a tapped row plays.
#pragma once

#include "graphics/surface.h"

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
// Pixel rows [top, top + height) of the whole built panel as one picture;
// false when there is none.
bool drawAlbumInfoBand(App& app, Surface& band, int top, int height);
// The open panel, its pressed row and the playing song's marker.
void paintAlbumInfoPanel(App& app);

}  // namespace kiv
