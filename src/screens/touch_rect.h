// SPDX-License-Identifier: GPL-3.0-or-later
// A hit rectangle in touch units, half-open on both axes.
#pragma once

namespace kiv {

struct TouchRect {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

}  // namespace kiv
