// SPDX-License-Identifier: GPL-3.0-or-later
// What a press and a release mean on the now-playing screen: the seek and
// volume knobs, the toggles, the transport buttons, the track rows, the
// info strip and the two buttons at the top.
#pragma once

namespace kiv {

struct App;

// The end of a gesture on the player: every pressed control let go.
void endPlayerPress(App& app);

// The bands the knobs answer in, touch units: a press starts a drag there
// and the drag follows the finger only inside them.
bool inSeekBand(const App& app, int y);
bool inVolumeBand(const App& app, int y);

}  // namespace kiv
