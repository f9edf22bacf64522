// SPDX-License-Identifier: GPL-3.0-or-later
// The small records the screens' state is made of, kept beside the App
// record that holds them; the screens' headers say what is done with each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace kiv {
struct ScrollLimits {
  int lowest = 0;     // lowest rest position; 0 when the list fits
  int minOffset = 0;  // drag limits; both 0 when the list fits
  int maxOffset = 0;
  int thumbLength = 0;  // scroll-bar thumb, pixels; 0 when the list fits
};
// Invariant: once initialised, slot (firstSlot + i) % count holds row
// firstRow + i for i in 0..count-1.
struct SongRing {
  std::vector<Surface> labels;  // grow-only; the first `count` are in use
  int count = 0;                // min(ringRows, songs)
  int firstRow = 0;             // ringFirstRow
  int firstSlot = 0;            // ringFirstSlot
  bool initialised = false;
};
struct FolderWindow {
  Surface heading;  // row 0, the browsed folder: word-wrapped, may span rows
  // Rows 1 and later: ring row k holds folder row k + 1.
  SongRing rows;
  // Per folder row: -1 until the row is first drawn, then whether it shows
  // the subfolder marker.
  std::vector<int8_t> marked;
  // The part of the picture last composed: rows viewTop..viewTop+height-1.
  Surface view;
  int64_t viewTop = 0;
  bool viewValid = false;
};
// The band's text, and the screen under it while a search runs.
struct SearchBandPictures {
  Surface label, background;
  bool saved = false;
};
// The tap before, remembered for the double-tap test.
struct TapMemory {
  bool held = false;
  uint32_t tick = 0;
  int x = 0, y = 0;
};
// Fixed at start-up, in pixels.
struct FlowSizes {
  int coverSide = 0;
  int sideWidth = 0;   // each side column
  int flowHeight = 0;  // the band the skewed covers are centred in
};
// Pictures a transition works with: the screen before, the part of a list
// in view.
struct TransitionScratch {
  Surface snapshot, visiblePart;
  Surface blank;     // black, the screen's size: the player's side of a slide
  int slideGap = 2;  // pixels between two sliding pictures
};

// The album flow's neighbours: offsets -3, -2, -1, +1, +2, +3 from the
// centre, in that order.
using FlowNeighbours = std::array<int, 6>;

}  // namespace kiv
