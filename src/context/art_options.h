// SPDX-License-Identifier: GPL-3.0-or-later
// What the picture lookups take from the settings and the skin.
#pragma once

#include "media/album_art.h"

namespace kiv {

struct App;

ArtOptions artOptions(App& app);

}  // namespace kiv
