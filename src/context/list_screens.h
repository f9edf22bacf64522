// SPDX-License-Identifier: GPL-3.0-or-later
// The list views' state: which view shows, where the chrome sits, the
// bars, captions and status bar, the pressed rows, and the rows the
// folder browser and the song list are drawn from.
#pragma once

#include <array>
#include <cstdint>

#include "context/list_geometry.h"
#include "context/screen_records.h"
#include "graphics/display.h"
#include "graphics/surface.h"

namespace kiv {

// The numbers are what the state report prints.
enum class ViewMode : int { FolderView = 0, SongListView = 1, PlayerView = 2, AlbumFlowView = 3 };

// What the list views' bottom bar shows: its buttons, or the quit question
// in their place.
enum class BarMode : int { Buttons = 0, Confirm = 3 };

// Fixed once the display is open; all in drawing pixels.
struct LayoutMetrics {
  int labelFontHeight = ListGeometry::LabelTextHeight;
  int smallFontHeight = ListGeometry::SmallTextHeight;
  int listRowHeight = ListGeometry::RowHeight;
  int trackRowHeight = ListGeometry::RowHeight;
  int ringRows = 9;  // song labels held at once
};

// Recomputed at start and after a rotation. Positions are in touch units
// unless named for pixels.
struct LayoutPositions {
  int barTop = 0, buttonTop = 0;
  int backButtonX = 10, middleButtonX = 0, rightButtonX = 0;
  int okButtonX = 30, cancelButtonX = 0;
  int clockCentreX = 0;
  int firstIconX = 0;  // battery frame
  int batteryX = 0;    // battery fill; right end of the icon row
  int creditY = 0;
  int scrollIndicatorX = 0;  // pixels
  // The list views' bar: across the bottom in portrait, a column at the
  // right in landscape, with the buttons stacked in it. Each button's top;
  // the bar's area from (listBarX, listBarY) to the screen's corner.
  bool landscape = false;
  int listBarX = 0, listBarY = 0;
  int backButtonY = 0, middleButtonY = 0, rightButtonY = 0;
  int okButtonY = 0, cancelButtonY = 0;
  // The rows end here: beside the column or above the bar.
  int rowsRight = 0, rowsBottom = 0;
  int rowsRightPixels = 0;
};

// A label picture and where its top-left corner goes, in pixels.
struct PlacedLabel {
  int x = 0, y = 0;
};

// The bottom-bar captions. The interface words fill the pictures; empty
// pictures simply draw nothing.
struct CaptionPictures {
  Surface ok, cancel, nowPlaying, quit;
  Surface quitLight;  // the confirmation question's word, white on black
  Surface helpMark;   // " ?"
  Surface ellipsis;   // "..."
  PlacedLabel okAt, cancelAt, nowPlayingAt, quitAt;
};

// What the status bar shows. The device readers feed these; until they do,
// the starting values stand.
struct StatusBarState {
  Surface operatorLabel;
  Surface clockLabel;
  int operatorIndent = 1;    // 21 with an operator name, 1 with a no-service word
  int signalBars = 0;        // 0..5
  int batteryPercent = 255;  // above 100: unknown, no fill
  int acStatus = 0;          // 1: on mains and charging (the fill pulses)
  int chargePulse = 28;      // the fill's level
  Brush batteryBrush = makeBrush(rgb565(230, 230, 230));
  // Icons 1..7 of "system.png" in slot order; at most five are shown.
  std::array<int, 5> icons{};
  int iconCount = 0;
};

// A highlighted row: pixels, half-open.
struct RowMark {
  bool active = false;
  int row = -1;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct ListScreens {
  ViewMode viewMode = ViewMode::SongListView;

  LayoutMetrics metrics;
  LayoutPositions pos;
  CaptionPictures captions;
  StatusBarState status;

  uint8_t topBarVisible = 1;
  int topBarAlpha = 0;  // 0..32
  uint8_t bottomBarVisible = 1;
  int bottomBarAlpha = 0;  // 0..32
  BarMode confirmMode = BarMode::Buttons;
  uint8_t backPressed = 0, middlePressed = 0, rightPressed = 0;
  uint8_t okPressed = 0, cancelPressed = 0;
  uint8_t middleButtonShown = 0;  // set once a song has been started
  int scrollIndicatorAlpha = 0;   // 0..12
  double creditOffset = 30.0;     // never reset
  RowMark folderMark, songMark;
  ScrollLimits folderLimits, songLimits;  // as last built
  uint32_t pressTick = 0;                 // when the finger last came down

  // The folder browser's rows, drawn as they come into view.
  FolderWindow folders;
  // The song list: its rows, its title and the band behind the title.
  SongRing ring;
  Surface songTitle;
  Surface songHeader;
  int lastSongListPos = 0;  // the song list's offset as last painted
  SearchBandPictures band;
};

}  // namespace kiv
