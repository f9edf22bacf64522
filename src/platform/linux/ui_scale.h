// SPDX-License-Identifier: GPL-3.0-or-later
// How many panel pixels make one system-metric unit.
#pragma once

namespace kiv {

// The UI scale for a panel: the one asked for (1 or 2), else 2 on panels
// wider than 320 pixels.
inline int chooseUiScale(int requested, int panelWidth) {
  if (requested == 1 || requested == 2) return requested;
  return panelWidth > 320 ? 2 : 1;
}

}  // namespace kiv
