// SPDX-License-Identifier: GPL-3.0-or-later
// A long folder read or song search stays synchronous; this band over the
// current screen shows that it is still working and how far it got.
#pragma once

#include "context/screen_records.h"
#include "graphics/surface.h"

namespace kiv {

struct App;

// Routes the library's progress reports to the band.
void attachSearchBand(App& app);
// One progress frame: the band with the folders and songs found so far.
void paintSearchBand(App& app, int folders, int songs);
// The screen changed under the band; the next search saves it afresh.
void forgetSearchBand(App& app);

}  // namespace kiv
