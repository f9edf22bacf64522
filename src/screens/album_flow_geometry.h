// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's arithmetic: its fixed sizes, the corners of a skewed
// side cover, and which albums stand beside the centre one.
#pragma once

#include <array>

#include "context/screen_records.h"

namespace kiv {

FlowSizes flowSizes(int albumPictureSide, int uiScale, bool squareScreen);

// Corners for warpSurface: top-left, top-right, bottom-left, bottom-right.
struct Quad {
  int x0, y0, x1, y1, x2, y2, x3, y3;
  bool operator==(const Quad&) const = default;
};

enum class FlowSide { Left, Right };

// A w x h cover turned `steps` (0..4) towards the centre from its side:
// narrower with each step, its inner edge the shorter one.
Quad skewQuad(int w, int h, int steps, FlowSide side);

constexpr int neighbourSlot(int offset) { return offset < 0 ? offset + 3 : offset + 2; }

// The centre album for a wish (clamped to 1..albumCount) and the albums
// beside it, 0 where there is none.
int centreFor(int wanted, int albumCount, FlowNeighbours& neighbours);

}  // namespace kiv
