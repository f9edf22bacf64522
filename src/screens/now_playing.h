// The now-playing screen's state: its time panel, the side it shows, and
// where the progress bar sits.
#pragma once

namespace kiv {

struct NowPlayingScreen {
  bool infoVisible = false;
  bool trackListShown = false;
  // The progress bar: its x, its length and its thumb's width.
  int seekX = 0, seekBarLength = 0, seekThumbWidth = 0;
};

}  // namespace kiv
