// SPDX-License-Identifier: GPL-3.0-or-later
// The skin: every picture the screens draw, decoded once at start-up from a
// folder of PNG files, plus what is derived from them. A missing or broken
// file leaves its Surface empty (0 x 0) and everything built from it 0; the
// screens then simply lack that element.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "graphics/font_library.h"
#include "graphics/surface.h"

namespace kiv {

// The status icons in "system.png": battery frame, silent, ringer on,
// vibrate, Bluetooth, Wi-Fi, Bluetooth audio, data connection.
constexpr int StatusIconCount = 8;
constexpr std::array<int, StatusIconCount> statusIconWidths{22, 20, 20, 20, 15, 22, 17, 18};
constexpr std::array<int, StatusIconCount> statusIconOffsets{0, 23, 45, 67, 88, 110, 152, 170};

constexpr const char* CreditLine = " kiv v" KIV_VERSION;

struct Skin {
  std::string folder;  // where the pictures came from; empty when none was found

  Surface barBackground;  // "sttopbar.png", the source of every bar
  Surface play, pause, forward, backward, pressed;
  Surface repeat;   // 3 frames: repeat off, album, song
  Surface shuffle;  // 2 frames: off, on
  Surface volumeKnob, seekKnob;
  Surface upperButtons;  // left 37 pixels, right 33 from x 37
  Surface defaultAlbumPicture, defaultAlbumPictureSmall;
  Surface playingMarker, pausedMarker;
  Surface findMagnifier, findClear;  // the song list's text search field
  Surface volumeOn, volumeOff, seekOn, seekOff;
  Surface flowPlay, flowPause, flowInfo, flowPressed;
  Surface trackListBackground, folderListBackground;
  Surface bottomButton;  // 3 frames: normal, pressed, the back button
  Surface subfolderMarker;
  Surface statusIcons;
  // The on-screen keyboard's; the first three are nine-slices of
  // keyboardEdge(picture) pixels along each side.
  Surface keyboardKeys;     // 4 faces: letter, function key, pressed, long-press choice
  Surface keyboardStrip;    // under the long-press choices
  Surface keyboardBand;     // stretched under the keys
  Surface keyboardSymbols;  // 3 frames: backspace, hide, enter

  Surface transportBarBackground, listBarBackground;
  Surface creditLine;

  // The strips drawn at touch positions (status icons, bottom and upper
  // buttons, the volume and seek bars) have sizes in layout units; their
  // pictures hold stripScale pixels per unit (1, or the UI scale's own).
  int stripScale = 1;
  // In layout units.
  int buttonFrameWidth = 0, buttonHeight = 0;
  int seekBarWidth = 0, seekBarHeight = 0, volumeBarWidth = 0, volumeBarHeight = 0;
  int upperButtonsWidth = 0;

  int shuffleFrameWidth = 0, repeatFrameWidth = 0;

  Brush blackBrush, lightGreyBrush, blueBrush;

  // Where pictures extracted from tags are written and read back.
  std::string embeddedPicturePath;    // the playing song's, "kiv.bmp"
  std::string flowPicturePath;        // album-flow loads on the main thread, "kivaf.bmp"
  std::string flowWorkerPicturePath;  // the album-flow cache worker's, "kivafbg.bmp"
};

constexpr int KeyboardKeyFaces = 4;
constexpr int KeyboardSymbolCount = 3;
// A keyboard nine-slice keeps a seventh of its height along each side at
// every scale (4 of the key face's 28 pixels at scale 1).
inline int keyboardEdge(const Surface& picture) { return picture.height / 7; }

struct SkinRequest {
  std::string folder;       // from findSkinFolder
  std::string cacheFolder;  // receives the extraction files; made when missing
  int screenWidth = 0, screenHeight = 0, uiScale = 1;
  int albumPictureSide = 0, smallPictureSide = 0;
};

// Loads every skin file in its fixed order and derives the bar backgrounds,
// frame widths, credit line and brushes. debug, when given, receives the
// diagnostic lines (the caller decides whether the log is on).
void loadSkin(Skin& skin, const SkinRequest& request, const Display& display, FontLibrary& fonts,
              const std::function<void(const std::string&)>& debug = nullptr);

// The places searched for a skin, in order: beside the program, the
// program's ../share/kiv, the source tree when the program is in the build
// tree, the install prefix's share/kiv.
std::vector<std::string> skinPlaces();
std::vector<std::string> skinPlacesFor(const std::string& programFolder);
// An explicit folder wins as it is. Otherwise the first place that holds
// "gfx", where above UI scale 1 the scale's own "gfx-2x", "gfx-3x" or
// "gfx-4x" in the same place comes first.
// Empty when nothing is found.
std::string findSkinFolder(const std::string& explicitFolder, int uiScale,
                           const std::vector<std::string>& places = skinPlaces());

}  // namespace kiv
