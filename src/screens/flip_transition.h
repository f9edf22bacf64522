// SPDX-License-Identifier: GPL-3.0-or-later
// A blocking flip between two pictures: one turns away like a card seen in
// perspective and the other turns in, with the chrome over every frame.
#pragma once

#include "graphics/surface.h"

namespace kiv {

struct App;

// Which edge stays tall while the pictures turn.
enum : int { FlipLeftStaysTall = 2, FlipRightStaysTall = 1 };

// A negative y means the picture is scrolled: its first -y rows are above
// the screen. A picture taller than the screen turns only its visible part
// and an eighth of a screen below. Outside the album flow the player's
// track list and cover change places halfway. The frame timer is stopped
// during the flip and restarted after it.
void flipTransition(App& app, const Surface& front, const Surface& back, int frontY, int backY,
                    bool frontReflect, bool backReflect, int direction, bool inAlbumFlow);

}  // namespace kiv

namespace kiv {

// The copy a flip turns: the picture itself, or for one taller than the
// screen the part from row -y down, at most screenHeight * 9 / 8 rows;
// y then becomes 0. False when the copy cannot be made.
bool flipWorkingCopy(Surface& copy, const Surface& picture, int& y, int screenWidth, int screenHeight);

}  // namespace kiv
