// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing screen: the cover with its reflection or the track list,
// the info strip, and the panel with the transport and volume bars; and the
// album flow's two buttons. x shifts everything during a slide; a painter
// given x <= -screenWidth draws nothing. Each painter advances its own fade
// by one frame and asks for the next while it is still moving.
#pragma once

namespace kiv {

struct App;

void paintPlayerScreen(App& app, int x);
// The whole frame: the screen on black under the status bar.
void composePlayerScreen(App& app);
void paintNowPlayingPanel(App& app, int x);
void paintAlbumFlowButtons(App& app);

}  // namespace kiv
