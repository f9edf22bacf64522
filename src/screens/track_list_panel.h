// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing track list: a row for each song of the album, drawn as a
// track sheet through the screen's ring of row pictures.
#pragma once

#include "graphics/surface.h"
#include "screens/track_sheet.h"

namespace kiv {

struct App;

// The rows that fall in the view, clipped to it; the ring moves to them.
void paintTrackRows(App& app, const TrackListView& view);
// One row keyed over what is drawn there, as a pressed row shows.
void paintTrackRowOver(App& app, const TrackListView& view, int row);
// Pixel rows [top, top + height) of the whole list, `width` wide, as one
// picture. False when there is no list or no background to draw it on.
bool drawTrackListBand(App& app, Surface& band, int width, int top, int height);
// The list as a flip turns it, its first row at y: the whole list when it
// fits the screen, else from the screen's top down, at most 9/8 of a
// screen, y then 0.
bool trackListFlipPicture(App& app, Surface& picture, int& y);

}  // namespace kiv
