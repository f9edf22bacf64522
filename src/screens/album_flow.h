// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow: a cover flow of all albums under the queue's root, the
// centre one face-on above its names, two neighbours on each side skewed
// towards it. Entered from now playing (turning the device, a swipe, a
// double tap), moved by drags, flings and taps, left the same ways.
#pragma once

#include "base/rotation.h"
#include "device/gsensor.h"

namespace kiv {

struct App;

// Sizes fixed once the screen and the album picture size are known.
void setupAlbumFlow(App& app);
// The albums from the queue's folders, all unloaded; the worker is handed
// the new entries, and keeps the old ones only while it fills one.
void buildAlbumFlowList(App& app);

// rotation 0 (no turn), 1 or 4.
void enterAlbumFlow(App& app, Rotation rotation);
void leaveAlbumFlow(App& app);
// A turn onto a side in now playing enters the flow; one upright leaves it.
void followTurn(App& app, const SettledTurn& turn);

void moveToNextAlbum(App& app, bool quick);
void moveToPreviousAlbum(App& app, bool quick);
// Ends a fling or drag: the centre cover is straightened.
void settleFlow(App& app);
// Steps the flow to the playing song's album while it shows.
void followPlayingAlbum(App& app);

// Timer 1040: the neighbours are loaded over two ticks, then the worker runs.
void flowWarmUpTick(App& app);
// Timer 1029 while the flow shows: the fling.
void flowGlideStep(App& app);
// The worker finished an album.
void onAlbumReady(App& app, int index);

// The frame of the flow view into the back buffer.
void composeAlbumFlow(App& app);

// The touch side, after the pointer tracking has updated the drag record.
void dragAlbumFlow(App& app, int x);
// Now playing: a vertical swipe in a side third enters the flow.
void swipeIntoAlbumFlow(App& app, int x);

}  // namespace kiv
