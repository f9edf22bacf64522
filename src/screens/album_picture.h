// The playing album's picture on the now-playing screen, looked up by the
// media side with the program's settings, sizes and extraction file.
#pragma once

#include "media/album_art.h"

namespace kiv {

struct App;

// What the picture lookups take from the settings and the skin.
ArtOptions artOptions(App& app);

}  // namespace kiv
