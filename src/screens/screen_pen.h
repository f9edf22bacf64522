// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing at layout positions. Positions in touch units become pixels
// through the UI scale. The skin strips whose sizes are layout units are
// drawn enlarged where their pictures hold fewer pixels per unit than the
// panel (the scale 2 skin keeps them at single resolution).
#pragma once

#include <cstdint>

#include "graphics/display.h"
#include "graphics/surface.h"

namespace kiv {

struct App;

// A strip from a skin picture at touch position (x, y).
void blitStrip(App& app, const Surface& source, int x, int y, int width, int height, int srcX,
               uint32_t mode, int alpha);
// A whole picture at pixel position (x, y).
void blitPicture(App& app, const Surface& source, int x, int y, uint32_t mode, int alpha);
// A rectangle in touch units with a brush. The display keeps the brush
// selected, so it must be one of the long-lived ones (skin, status bar).
void fillTouchRect(App& app, const Brush& brush, int x1, int y1, int x2, int y2, int alpha);
// The same in pixels.
void fillPixelRect(App& app, const Brush& brush, int x1, int y1, int x2, int y2, int alpha);

}  // namespace kiv
