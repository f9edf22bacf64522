// SPDX-License-Identifier: GPL-3.0-or-later
// Where the now-playing screen's rows, marker and buttons sit, for its
// painters, its hit tests and the tests alike. Touch units (multiply by
// uiScale for pixels) unless named otherwise.
#pragma once

#include <cstdint>

#include "context/list_geometry.h"

namespace kiv {

struct PlayerGeometry {
  static constexpr int TopBarHeight = ListGeometry::TopBarHeight;
  static constexpr int BarAreaHeight = ListGeometry::BarAreaHeight;  // the transport bar's area
  static constexpr int InfoBarMinHeight = 43;  // the title texts' bar below the status bar

  // The two buttons at the top: their strip ends at 49, the content (and
  // the drags) start at 50.
  static constexpr int TopStrip = 49;
  static constexpr int ContentTop = 50;
  static constexpr int TopButtonSize = 40;
  static constexpr int UpperButtonsY = 21;
  static constexpr int LeftButtonWidth = 37, RightButtonWidth = 33;

  // The track list hangs this far below the info bar, its rows as high as
  // the lists'; the playing song's marker sits a little lower in its row.
  static constexpr int RowHeight = ListGeometry::RowHeight;
  static constexpr int TrackListTop = 32;
  static constexpr int MarkerTop = 39;
  static constexpr int MarkerX = 18;

  // Landscape: the cover takes the left, at least this much, and leaves
  // the pane of the portrait arrangement at least this wide at its right;
  // the track list starts this far below the status bar in its place.
  static constexpr int LandscapeCoverMin = 64;
  static constexpr int LandscapePaneMin = 224;
  static constexpr int LandscapeTrackListGap = 4;

  static constexpr uint32_t TextColour = ListGeometry::White;  // titles, times, track rows
  static constexpr uint32_t DimTextColour = 0x00B4B4B4;        // album and artist lines
};

}  // namespace kiv
