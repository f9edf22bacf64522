// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser's picture, drawn on demand. The picture is the browsed
// folder's rows on the tiled list background, screenHeight + 2 rows taller
// than the rows themselves; it is never held whole. A ring of row labels
// follows the scroll position and the part of the picture in view is
// composed from it, so a folder of any size costs about one screen of rows.
#pragma once

#include <cstdint>
#include <vector>

#include "context/screen_records.h"
#include "graphics/surface.h"
#include "screens/song_ring.h"

namespace kiv {

struct App;

// After the folder list was loaded: its limits, from the top, and a fresh
// window on its picture.
void folderListRebuilt(App& app);

// The list frame's folder list at the list's offset.
void paintFolderList(App& app);

// The picture from the top of the list at offset 0 (what the screen shows
// of a list just loaded), to be placed at y 0. Valid until the next draw.
const Surface& folderListTop(App& app);

// The screen's part of the picture at the list's offset, screen-sized and
// white where the picture ends.
void copyVisibleFolders(App& app, Surface& target);

}  // namespace kiv
