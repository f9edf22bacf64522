// SPDX-License-Identifier: GPL-3.0-or-later
// The lists a finger scrolls: their elastic ends, the drag that starts a
// scroll and the glide that goes on after the finger lifts, one step per
// frame tick.
#pragma once

#include "context/pointer_state.h"

namespace kiv {

struct App;
struct ScrollLimits;

// The owners' limits for a freshly built list; the offset starts at the top.
void applyScrollLimits(ScrollList& list, const ScrollLimits& limits);

// Starts the drag record at the press point; stops any glide.
void startDrag(App& app, int x, int y);
// Drops any glide and the motion behind it.
void stopGlide(PointerState& pointer);

// Moves the list by d (positive: the content moves up) within its drag
// limits; turns a glide round at an end and stops a spring-back exactly there.
void scrollList(PointerState& pointer, ScrollList& list, int d);

// The list the current view scrolls, or none: on the player only the
// track list while it shows, in the album flow only the open info panel.
ScrollList* activeList(App& app);

// One step of a list glide or spring-back; false once it has ended.
bool glideListStep(PointerState& pointer, ScrollList& list);
// One glide step of the list the current view scrolls, unless the finger
// is down; false when nothing moved.
bool glideShownList(App& app);
// The frame timer's step for whatever the current view lets glide.
void glideStep(App& app);

}  // namespace kiv
