// SPDX-License-Identifier: GPL-3.0-or-later
// A blocking slide between two pictures: one moves out while the other
// comes to rest, with the chrome repainted over every frame.
#pragma once

#include "context/screen_records.h"
#include "graphics/surface.h"

namespace kiv {

struct App;

enum : int {
  SlideLeft = 1,   // the right picture enters from the right
  SlideRight = 2,  // the left picture enters from the left
};

// Which x the list bottom bar follows during a slide.
enum : int { BarStays = 0, BarFollowsLeft = 1, BarFollowsRight = 2 };

// Which x the player screen follows; any other value hides it.
enum : int { PlayerHidden = 0, PlayerFollowsLeft = 1, PlayerFollowsRight = 2, PlayerStays = 3 };

constexpr int SlideStepDelayMs = 15;

// The player screen paints over this while it slides.
const Surface& blankScreen(App& app);

// leftX or rightX 0 means centred (and, for the entering picture, one screen
// and the gap off to its side). carryMark moves the marked song row along.
// The frame timer is stopped during the slide and restarted after it.
void slideTransition(App& app, const Surface& leftPicture, const Surface& rightPicture, int leftX,
                     int leftY, int rightX, int rightY, int direction, bool carryMark, int stepDelay,
                     bool fast, int barDriver, int playerDriver);

}  // namespace kiv
