// SPDX-License-Identifier: GPL-3.0-or-later
// How many panel pixels make one layout unit: the one asked for, else the
// smallest that gives a finger a list row of at least 7 mm, as far as the
// panel still holds the smallest layout.
#pragma once

namespace kiv {

constexpr int MinUiScale = 1, MaxUiScale = 4;
// The list row the rule measures, in units, and the height it must reach.
constexpr int DensityRowUnits = 28;
constexpr double MinRowMillimetres = 7.0;
// Reported densities outside this range are a monitor's placeholder (some
// report their aspect ratio as centimetres), not its size.
constexpr int MinPlausibleDpi = 50, MaxPlausibleDpi = 1200;

struct PanelDensity {
  int width = 0, height = 0;  // pixels
  double dpi = 0;             // pixels per inch; 0 when nothing says
};

// Pixels per inch from the panel's pixels and millimetres, along the
// diagonal, or along the one side whose millimetres are known (above 0);
// 0 when neither is.
double dpiFromMillimetres(int width, int height, int widthMm, int heightMm);
// requested 1 to 4 wins; 0 chooses. Without a plausible density it is 2 on
// panels wider than 320 pixels, else 1.
int chooseUiScale(int requested, const PanelDensity& panel);

}  // namespace kiv
