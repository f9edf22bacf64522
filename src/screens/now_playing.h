// The now-playing screen's state: its time panel, the side it shows, and
// where the progress bar sits.
#pragma once

#include "screens/scroll_limits.h"
#include "screens/tap_rules.h"

namespace kiv {

struct NowPlayingScreen {
  bool infoVisible = false;
  bool trackListShown = false;
  // The progress bar: its x, its length and its thumb's width.
  int seekX = 0, seekBarLength = 0, seekThumbWidth = 0;
  // The track list: where it may scroll, and whether its panel shows the
  // album list as it is now.
  ScrollLimits trackListLimits;
  bool trackListCurrent = false;
  TapMemory taps;  // a double tap in the top strip opens the album flow
};

}  // namespace kiv
