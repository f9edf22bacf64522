// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a finger can press on a screen, as the hit tests see it, in
// touch units: a knob that moves answers anywhere along its way. The list
// and player screens name them for the one check that no two overlap and
// none leaves the screen, in every layout.
#pragma once

#include <vector>

#include "screens/touch_rect.h"

namespace kiv {

struct App;

struct TouchTarget {
  const char* name;
  TouchRect rect;
  // The states of the screen it shows in, one bit each: two targets that
  // share none never show at once.
  unsigned shownIn = ~0u;
};

// The bar's buttons, the quit question's, and the rows' areas, where a
// drag starts: folder view and song list, each with its bar's buttons
// (bits 0 and 2) or the question (bits 1 and 3).
std::vector<TouchTarget> listTouchTargets(const App& app);
// The top buttons, the strip's toggles and seek bar, the transport and the
// volume bar.
std::vector<TouchTarget> playerTouchTargets(const App& app);
// The album flow's two buttons.
std::vector<TouchTarget> albumFlowTouchTargets(const App& app);

}  // namespace kiv
