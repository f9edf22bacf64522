// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen keyboard under the song list's text search field (the
// search as you type, not the scan for music), where the system brings up
// no keyboard of its own: it shows when a tap opens the field, takes the
// band above the bottom bar, and the list's rows end above it. Keys typed
// on a real keyboard hide it, as does its own hide key.
#pragma once

#include <cstdint>

namespace kiv {

struct App;
class OnScreenKeyboard;

// After the field opened by a tap: shows the keyboard where the system has
// none.
void offerFindKeyboard(App& app);
void hideFindKeyboard(App& app);
bool findKeyboardShown(const App& app);
// The keyboard's height in pixels while it shows, else 0.
int findKeyboardHeight(const App& app);
// The keyboard while it shows, else null: where its keys are.
const OnScreenKeyboard* shownFindKeyboard(const App& app);

// A touch (touch units) on the shown keyboard; false when it is not its.
// What the keys type goes to the field.
bool pressFindKeyboard(App& app, int x, int y);
bool moveFindKeyboard(App& app, int x, int y);
bool releaseFindKeyboard(App& app, int x, int y);
// A held letter's accents open after a while: called every frame.
void tickFindKeyboard(App& app);
void paintFindKeyboard(App& app);

}  // namespace kiv
