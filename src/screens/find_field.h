// SPDX-License-Identifier: GPL-3.0-or-later
// The song list's text search (typing to find a song; not the scan for
// music, see search_band.h): a tap on the list's heading, or text typed on
// the list, turns the heading into the search field; the list then shows
// the matching songs in its own rows. Back, Escape or clearing the field
// gives the whole list again, at the place it was.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace kiv {

struct App;

// Opens the field (a no-op when open) and types text into it.
void openFind(App& app, std::string_view text);
// The whole list again, where it was; the typed text is forgotten.
void closeFind(App& app);
// The list was built anew (another root, the same one searched again).
void forgetFind(App& app);

// Typed text: into the open field, or on the song list it opens the
// field with it.
void onTextTyped(App& app, std::string_view text);
// The keys the open field takes (Backspace, Return, Escape, and the
// volume keys that type "+" and "-"); false for the others.
bool findKeyDown(App& app, Key key);

// A release in the song list's heading, on the press made there: opens
// the field, or clears it on the clear button. False elsewhere.
bool releaseFindHeading(App& app, int x, int y);
// The row of the root's song list a shown row stands for.
int rootRowOf(const App& app, int shownRow);

// The open field's list limits again, after the keyboard under it came or
// went: its last row can scroll above the keyboard.
void keepFindListInView(App& app);

// Draws the field over the heading; nothing while it is closed.
void paintFindField(App& app);
// Tells the window what typed text is wanted for the view now shown.
void syncTextInput(App& app);

}  // namespace kiv
