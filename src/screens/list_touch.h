// SPDX-License-Identifier: GPL-3.0-or-later
// What a press and a release mean, by view: rows, the bottom bar and its
// quit question, and the corner that sends the program to the background.
#pragma once

namespace kiv {

struct App;

void handlePress(App& app, int x, int y);
void handleRelease(App& app, int x, int y);

// The end of a gesture: every pressed flag and pressed row cleared.
void endListPress(App& app);

// The release is a tap: near the press and not a bounce.
bool isTapRelease(App& app, int x, int y);
// The song list as it would be shown, kept as the transition's snapshot.
void snapshotSongList(App& app);

}  // namespace kiv
