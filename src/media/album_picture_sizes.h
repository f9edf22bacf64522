// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes album pictures are fitted to, fixed once the screen is known.
#pragma once

#include <cstdint>

namespace kiv {

struct AlbumPictureSizes {
  int albumPictureSide = 0;  // the now-playing picture
  int smallPictureSide = 0;  // the now-playing panel's thumbnail
  int coverSide = 0;         // album-flow covers
};

// width x height in pixels, uiScale the layout scale. Square screens turn
// FullScreenAlbum off.
AlbumPictureSizes albumPictureSizes(int width, int height, int uiScale, uint8_t& FullScreenAlbum);

}  // namespace kiv
