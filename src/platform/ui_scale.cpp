// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui_scale.h"

#include <algorithm>
#include <cmath>

namespace kiv {

namespace {

// The portrait layout's size in units: a larger scale would cut it.
constexpr int SmallestShortSide = 240, SmallestLongSide = 320;
constexpr double MillimetresPerInch = 25.4;

double plausibleDpi(double dpi) { return dpi >= MinPlausibleDpi && dpi <= MaxPlausibleDpi ? dpi : 0; }

}  // namespace

double dpiFromMillimetres(int width, int height, int widthMm, int heightMm) {
  const bool wide = width > 0 && widthMm > 0, high = height > 0 && heightMm > 0;
  if (wide && high)
    return std::hypot(width, height) * MillimetresPerInch / std::hypot(widthMm, heightMm);
  if (wide) return width * MillimetresPerInch / widthMm;
  if (high) return height * MillimetresPerInch / heightMm;
  return 0;
}

int chooseUiScale(int requested, const PanelDensity& panel) {
  if (requested >= MinUiScale && requested <= MaxUiScale) return requested;
  const double dpi = plausibleDpi(panel.dpi);
  if (dpi == 0) return panel.width > 320 ? 2 : 1;
  const double rowPixels = MinRowMillimetres * dpi / MillimetresPerInch;
  // The epsilon keeps an exact fit from rounding up to the next scale.
  const int wanted = static_cast<int>(std::ceil(rowPixels / DensityRowUnits - 1e-9));
  const int shortSide = std::min(panel.width, panel.height),
            longSide = std::max(panel.width, panel.height);
  const int fits = std::min(shortSide / SmallestShortSide, longSide / SmallestLongSide);
  return std::clamp(wanted, MinUiScale, std::clamp(fits, MinUiScale, MaxUiScale));
}

}  // namespace kiv
