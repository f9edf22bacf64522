// SPDX-License-Identifier: GPL-3.0-or-later
// A track list as one tall picture that is never made whole: the skin's
// background scaled to all of it, the rows from a given height down, and a
// head picture over its top. It shows through a ring of row-high bands that
// follows the scroll, so a long album costs only the rows in view and a
// margin. Both track-list panels draw theirs this way.
#pragma once

#include "graphics/surface.h"
#include "media/track_list.h"

namespace kiv {

struct App;
struct SongRing;

// Where a list shows, in screen pixels: its rectangle, and the y of its
// first row (above the rectangle once scrolled).
struct TrackListView {
  int x = 0, y = 0, width = 0, height = 0;
  int listTop = 0;
};

struct TrackListSheet {
  const StoredTrackList& rows;
  int rowCount = 0;           // the rows drawn, the first rowCount of `rows`
  int width = 0, height = 0;  // the whole picture
  int rowsTop = 0;            // the first row's y in it
  // Drawn as it stands over the background's top rows, under the rows'
  // texts; the same width as the sheet. Null for none.
  const Surface* head = nullptr;
};

// Pixel rows [top, top + height) of the sheet as one picture. False when
// there is no sheet or no background to draw it on.
bool drawTrackBand(App& app, const TrackListSheet& sheet, Surface& band, int top, int height);
// The bands that fall in the view, clipped to it; the ring moves to them.
void paintTrackRing(App& app, SongRing& ring, const TrackListSheet& sheet, const TrackListView& view);
// Band `band` keyed over what is drawn there as the whole sheet would be,
// as a pressed row shows; a band out of the ring shows nothing.
void paintTrackBandOver(App& app, const SongRing& ring, const TrackListSheet& sheet,
                        const TrackListView& view, int band);
// The sheet as a flip turns it, its top at y: all of it when it fits the
// screen, else from the screen's top down, at most 9/8 of a screen, y then 0.
bool trackSheetFlipPicture(App& app, const TrackListSheet& sheet, Surface& picture, int& y);

}  // namespace kiv
