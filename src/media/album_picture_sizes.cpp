// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/album_picture_sizes.h"

#include <algorithm>

namespace kiv {

AlbumPictureSizes albumPictureSizes(int width, int height, int uiScale, uint8_t& FullScreenAlbum) {
  int longer = std::max(width, height), shorter = std::min(width, height);
  bool square = longer == shorter;
  if (square) FullScreenAlbum = 0;
  int base;
  if (width <= 320)
    base = square ? longer - 30 : std::min(longer - 110, shorter);
  else  // the bars take 110 units; wider panels keep scale 2's pixels for them at least
    base = std::min(longer - 110 * std::max(uiScale, 2), shorter);
  AlbumPictureSizes s;
  s.albumPictureSide = FullScreenAlbum ? shorter : base;
  s.smallPictureSide = 33 * uiScale;
  s.coverSide = s.albumPictureSide - 58 * uiScale;
  return s;
}

}  // namespace kiv
