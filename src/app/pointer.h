// SPDX-License-Identifier: GPL-3.0-or-later
// The finger on the screen: the press, move and release bookkeeping and the
// decision at release whether a glide follows.
#pragma once

#include "context/pointer_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

// A press, move or release message with its raw touch point.
void onPointer(App& app, const PointerEvent& event);
void onPointerPress(App& app, int x, int y);
void onPointerMove(App& app, int x, int y);
void onPointerRelease(App& app, int x, int y);

// The window lost the focus: a press in progress ends without a release, so
// no later move drags and no unfinished drag glides.
void cancelPointerPress(App& app);

}  // namespace kiv
