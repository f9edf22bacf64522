// SPDX-License-Identifier: GPL-3.0-or-later
// What the album flow's files share among themselves: its entry helpers,
// its frame and its sizes. Not for use outside screens/album_flow*.
#pragma once

#include <cstdint>

#include "screens/album_flow_geometry.h"

namespace kiv {

struct App;
struct AlbumEntry;
struct AlbumFlowScreen;

namespace flow {

int viewWidth(const App& app);
int viewHeight(const App& app);
// The now-playing info bar's height, which the bottom strip takes.
int barHeight(const App& app);
AlbumEntry& entry(App& app, int index);
// The album at an offset from the centre; 0 when there is none.
int neighbour(const App& app, int offset);

void setCurrentAlbum(App& app, int album);
void buildDisplaySurface(App& app, int index, int steps, FlowSide side);
void makeFaceOn(App& app, int index);
void finishWorkerLoads(App& app);
void renderAlbumNames(App& app);
void drawAlbumNames(App& app);
void drawNeighbours(App& app);
// The status bar and the two flow buttons.
void drawOverlays(App& app);
// An animation frame, kept at least 25 ms after the one before.
void presentPaced(App& app);
void restartFlowTimer(App& app);

}  // namespace flow
}  // namespace kiv
