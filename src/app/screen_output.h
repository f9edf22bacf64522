// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up, shutdown and focus steps that concern the screen: geometry,
// the display and its output, and the fades.
#pragma once

#include <string>

#include "base/rotation.h"

namespace kiv {

struct App;

// Touch size and rotations, before the settings are loaded.
void setupTouchGeometry(App& app);
// False with the reason in error when no display can be had.
bool openDisplayStep(App& app, std::string& error);
// The rest of the geometry once the display exists, with its log line.
void finishGeometry(App& app);
void suspendOutput(App& app);
void resumeOutput(App& app);
void fadeInDisplay(App& app, int step);
void closeDisplayStep(App& app);
void clearScreen(App& app);
// The skin, with the status read it needs.
void loadSkinStep(App& app);
Rotation queryDisplayRotation(App& app);

}  // namespace kiv
