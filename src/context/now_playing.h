// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing screen's state: the cover or the track list, the info
// strip and the panel with their fades, the pressed controls, and where
// everything sits.
#pragma once

#include <cstdint>
#include <string>

#include "context/list_screens.h"
#include "context/screen_records.h"
#include "graphics/surface.h"
#include "media/album_art.h"

namespace kiv {

// Pixels, except the few named as touch units: those are drawn from skin
// strips that keep their stored resolution (doubled on a half-resolution
// system).
struct PlayerLayout {
  // From the info bar (layoutTitlePanel).
  int barH = 0;
  int repeatRowY = 0;
  int progressRowY = 0;  // touch units
  int progressKnobY = 0;
  // From the screen and the skin (computeLayout).
  int shuffleX = 0;
  int transportY = 0;
  int prevX = 0, playX = 0, nextX = 0;
  int volumeX = 0, volumeY = 0;  // touch units
  int volumeKnobY = 0;
  int flowPlayX = 0, flowInfoX = 0, flowButtonY = 0;
  // The pane of texts, strip and transport, in touch units: the whole
  // width in portrait, right of the cover in landscape.
  int paneX = 0, paneWidth = 0;
  // The track list from the left edge, pixels: its width, and its top
  // before any scroll.
  int trackListWidth = 0, trackListTop = 0;
  bool coverShown = true;  // a landscape screen too small for a cover has none
  // Which formula places the time labels: the song start's or the layout's.
  int elapsedGap = 5, remainingGap = 4;
};

struct NowPlayingScreen {
  std::string coverPath;        // the picture file shown as the cover, as published
  bool trackListShown = false;  // the track list replaces the cover
  bool infoVisible = false;
  int infoAlpha = 0;  // 0..30: the strip is never quite opaque
  bool panelVisible = true;
  int panelAlpha = 0;  // 0..32
  uint8_t playPressed = 0, nextPressed = 0, prevPressed = 0;
  uint8_t flowPlayPressed = 0, flowInfoPressed = 0;
  uint8_t repeatPressed = 0, shufflePressed = 0, leftTopPressed = 0, rightTopPressed = 0;
  RowMark trackMark;      // the touched track-list row, pixels
  int volumeKnobX = 0;    // pixels, as last painted
  TapMemory topStripTap;  // for the double tap in the top strip

  PlayerLayout at;
  Surface infoBar;  // behind the panel's text; its height places the cover

  NowPlayingArt art;  // the album's picture, or the default one, placed

  // The progress bar: its x (touch units), its length and its thumb's width.
  int seekX = 0, seekBarLength = 0, seekThumbWidth = 0;
  // The track list: its picture, where it may scroll, and whether the
  // picture shows the album list as it is now.
  Surface trackListPanel;
  ScrollLimits trackListLimits;
  bool trackListCurrent = false;
  TapMemory taps;  // a double tap in the top strip opens the album flow
};

}  // namespace kiv
