// SPDX-License-Identifier: GPL-3.0-or-later
// What a button or key does to the whole window: fade it out, send it to the
// background, close it.
#pragma once

namespace kiv {

struct App;

void fadeOutDisplay(App& app, int step);
// Fades out, stops the output and minimises the window.
void minimiseToBackground(App& app);
// Closes the window on the next turn of the loop, with no press left tracked.
void requestQuit(App& app);

}  // namespace kiv
