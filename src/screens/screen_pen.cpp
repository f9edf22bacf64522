// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/screen_pen.h"

#include "context/app.h"
#include "graphics/draw.h"

namespace kiv {

// Draws skin pictures and brush rectangles on the display, some placed in touch units and some in
// pixels. blitStrip and fillTouchRect scale their positions by uiScale, while blitPicture and
// fillPixelRect take pixels as given; fillTouchRect ends in fillPixelRect. Each drawing path gives
// up before touching the display when alpha is zero or less.
void blitStrip(App& app, const Surface& source, int x, int y, int width, int height, int srcX,
               uint32_t mode, int alpha) {
  if (!source.hasPixels() || alpha <= 0) return;
  // Sizes and x are in strip units; the pixels hold stripScale per unit.
  const int s = app.geometry.uiScale, k = app.skin.stripScale;
  // At equal scales one picture pixel fills one panel pixel. With s 2 and k 1, a strip 22 units
  // wide is read as 22 pixels and enlarged by 2; s / k is an integer division.
  if (k == s)
    blit(source, app.display, x * s, y * s, width * k, height * k, srcX * k, 0, mode, alpha);
  else
    blitEnlarged(source, app.display, s / k, x * k, y * k, width * k, height * k, srcX * k, 0, mode,
                 alpha);
}

void blitPicture(App& app, const Surface& source, int x, int y, uint32_t mode, int alpha) {
  if (!source.hasPixels() || alpha <= 0) return;
  blit(source, app.display, x, y, 0, 0, 0, 0, mode, alpha);
}

void fillPixelRect(App& app, const Brush& brush, int x1, int y1, int x2, int y2, int alpha) {
  if (alpha <= 0) return;
  const Geometry& g = app.geometry;
  selectBrush(app.display, &brush);
  if (app.display.selectedBrush != &brush) return;  // not a brush: nothing to fill with
  fillRectLogical(app.display, g.screenWidth, g.screenHeight, x1, y1, x2, y2, alpha, g.drawRotation);
}

void fillTouchRect(App& app, const Brush& brush, int x1, int y1, int x2, int y2, int alpha) {
  const int s = app.geometry.uiScale;
  fillPixelRect(app, brush, x1 * s, y1 * s, x2 * s, y2 * s, alpha);
}

}  // namespace kiv
