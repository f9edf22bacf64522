// SPDX-License-Identifier: GPL-3.0-or-later
// The finger on the screen and the lists it scrolls: the drag record that
// the pointer dispatch keeps and the screens' scrolling reads.
#pragma once

#include <cstdint>

namespace kiv {

// A finger on the album flow that has not moved for longer than this rests:
// the flow settles under it, and its release flings nothing.
constexpr uint32_t FlowRestLimitMs = 500;

// One vertically scrolling list, in touch units.
// Invariant: minOffset <= offset <= maxOffset; lowest <= 0, and a list with
// lowest 0 fits and never moves.
struct ScrollList {
  int offset = 0;  // 0 at the top, negative when scrolled down
  int lowest = 0;  // the offset with the last row at the bottom
  int minOffset = 0, maxOffset = 0;
  bool overscrolled = false;  // outside 0..lowest, or springing back
};

struct PointerState {
  uint8_t pressed = 0;  // a drag is being tracked
  int pressX = 0, pressY = 0;
  int lastX = 0, lastY = 0;
  uint32_t eventTick = 0;  // when the pointer event being handled happened
  uint32_t lastMoveTick = 0;
  uint32_t moveInterval = 0;  // ms between the last two pointer events
  // Movement since the last reversal, previous minus new position: positive
  // when the finger moves left (x) or up (y).
  double dragX = 0, dragY = 0;
  int dragTimeX = 0, dragTimeY = 0;  // ms over which the drags accumulated
  double speedX = 0, speedY = 0;     // px/s of the last move
  double previousSpeedX = 0, previousSpeedY = 0;
  uint8_t volumeDragging = 0;
  int lastSeekX = -1;      // bar-relative x of the last progress-bar move that changed the target
  uint8_t rowPressed = 0;  // the press was on a list row and has not drifted off

  ScrollList folderList, songList, trackList;
  ScrollList infoPanelList;  // the album flow's info panel
};

}  // namespace kiv
