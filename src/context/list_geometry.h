// SPDX-License-Identifier: GPL-3.0-or-later
// Where the rows of the folder browser and the song list sit, for their
// painters, their hit tests and the scroll limits alike. Touch units
// (multiply by uiScale for pixels) unless named otherwise.
#pragma once

#include <cstdint>

namespace kiv {

struct ListGeometry {
  static constexpr int RowHeight = 28;      // folder and song rows
  static constexpr int TopBarHeight = 16;   // the status bar over both lists
  static constexpr int BarAreaHeight = 50;  // the bottom bar's area
  // The portrait layouts need this height; a narrower window that is not
  // as tall takes the landscape ones (the bar's buttons in a column).
  static constexpr int PortraitLeastHeight = 320;

  // Folder rows: row 0's top at offset 0, below the middle of the folder
  // picture's first screen.
  static constexpr int FolderRowsTop = 25;
  static constexpr int FolderTextX = 8;
  static constexpr int MarkerColumn = 40;  // from the right edge: the subfolder marker's column
  static constexpr int MarkerRight = 8;    // the marker's right edge from the screen's

  // Song rows are painted from 48 but hit from 50; the header covers their
  // labels down to 32, and a drag starts only below the title at 56.
  static constexpr int SongRowsPaintTop = 48;
  static constexpr int SongRowsTop = 50;
  static constexpr int SongRowsCovered = 32;
  static constexpr int SongListTop = 56;
  static constexpr int SongTextX = 6;
  static constexpr int SongHeaderHeight = 36;  // below the top bar
  static constexpr int SongTitleTop = 24;

  // A pressed row: the marks' row grid starts at 20; folder marks leave 5
  // units on the left and the marker free on the right.
  static constexpr int MarkOrigin = 20;
  static constexpr int FolderMarkLeft = 5;
  static constexpr int MarkLevel = 15;  // the black mark's alpha

  // Text: row labels, and the headings (folder row 0, the song list's
  // title) at the label height. The status and bar captions share the
  // label and small heights.
  static constexpr int LabelTextHeight = 15;
  static constexpr int SmallTextHeight = 13;
  static constexpr int RowTextHeight = 14;
  static constexpr int RowTextWeight = 500;
  static constexpr int HeadingWeight = 700;
  static constexpr uint32_t TextColour = 0x000A0A0A;
  static constexpr uint32_t White = 0x00FFFFFF;  // row backgrounds, the song title
};

}  // namespace kiv
