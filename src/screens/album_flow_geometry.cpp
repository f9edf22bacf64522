// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/album_flow_geometry.h"

#include <algorithm>

namespace kiv {

FlowSizes flowSizes(int albumPictureSide, int u, bool squareScreen) {
  FlowSizes s;
  s.coverSide = albumPictureSide - 58 * u;
  s.sideWidth = 20 * u + (albumPictureSide - 58 * u) / 2;
  s.flowHeight = squareScreen ? albumPictureSide + 10 : albumPictureSide - 10;
  return s;
}

// A 200 by 320 cover at step 4 on the right has e 10 and f 20, so it is 100 wide; its left edge
// runs from 40 to 260, its right edge from 0 to 300.
Quad skewQuad(int w, int h, int n, FlowSide side) {
  const int e = h >> 5, f = w / 10, b = h - 2 * e;
  if (n == 0) {
    int r = w - w / 20;
    return {0, 0, r, 0, 0, h - e, r, h - e};
  }
  const int inner = w - (n + 1) * f;
  if (side == FlowSide::Right) return {0, n * e, inner, 0, 0, b - n * e, inner, b};
  return {inner, 0, 0, n * e, inner, b, 0, b - n * e};
}

// With no albums the centre is still 1 and the neighbours are all 0. Album 2 of 4 gets 1 on the
// left, 3 and 4 on the right.
int centreFor(int a, int albumCount, FlowNeighbours& nb) {
  a = std::min(a, albumCount);
  int centre = a > 0 ? a : 1;
  for (int k = 1; k <= 3; ++k) nb[static_cast<size_t>(neighbourSlot(-k))] = a - k >= 1 ? a - k : 0;
  bool out = false;
  for (int k = 1; k <= 3; ++k) {
    out = out || centre + k > albumCount;
    nb[static_cast<size_t>(neighbourSlot(k))] = out ? 0 : centre + k;
  }
  return centre;
}

}  // namespace kiv
