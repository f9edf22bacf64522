// The finger on the screen: the drag record, the lists it scrolls with their
// elastic ends, and the decision at release whether a glide follows.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kiv {

struct App;
struct ScrollLimits;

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

// The owners' limits for a freshly built list; the offset starts at the top.
void applyScrollLimits(ScrollList& list, const ScrollLimits& limits);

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

// A press, move or release message with its raw touch point.
void onPointer(App& app, const PointerEvent& event);
void onPointerPress(App& app, int x, int y);
void onPointerMove(App& app, int x, int y);
void onPointerRelease(App& app, int x, int y);

// Starts the drag record at the press point; stops any glide.
void startDrag(App& app, int x, int y);
// Drops any glide and the motion behind it.
void stopGlide(PointerState& pointer);
// The window lost the focus: a press in progress ends without a release, so
// no later move drags and no unfinished drag glides.
void cancelPointerPress(App& app);

// Moves the list by d (positive: the content moves up) within its drag
// limits; turns a glide round at an end and stops a spring-back exactly there.
void scrollList(PointerState& pointer, ScrollList& list, int d);

// The list the current view scrolls, or none: on the player only the
// track list while it shows, in the album flow only the open info panel.
ScrollList* activeList(App& app);

}  // namespace kiv
