// SPDX-License-Identifier: GPL-3.0-or-later
// Keys: volume steps, fast seek, the quit and background keys, and the
// arrow remapping that follows the screen's rotation.
#pragma once

#include <cstdint>

#include "context/key_state.h"
#include "platform/platform.h"

namespace kiv {

struct App;

Key remapArrowKey(Key key, Rotation deviceRotation, Rotation drawRotation);
void onKeyDown(App& app, Key key);
void onKeyUp(App& app, Key key);
void volumeStep(App& app, int step);

}  // namespace kiv
