// SPDX-License-Identifier: GPL-3.0-or-later
// Where the now-playing screen's pieces sit. The info bar's height, which
// follows the title texts, places the cover and the strip below it.
#pragma once

namespace kiv {

struct App;
struct Geometry;

// Landscape: the cover's side in touch units left of the pane, 0 when the
// screen leaves no room for one.
int landscapeCoverSide(const Geometry& g);

// The pane the texts, strip and transport stand in, in screen pixels: the
// whole width in portrait, right of the cover in landscape.
struct PaneEdges {
  int left, right;
};
PaneEdges paneEdges(const App& app);

// The positions that follow the screen and the skin; part of computeLayout.
void computePlayerLayout(App& app);
// Centres the cover (the album's or the default one) below the info bar.
void placeAlbumPicture(App& app);
// The progress bar's filled width in bar pixels; unless the finger holds
// the thumb, it is placed there.
int placeSeekThumb(App& app);
// The default picture with its reflection, until a song's own is found.
void showDefaultAlbumPicture(App& app);

}  // namespace kiv
