#include "playback/song_change_hooks.h"

#include "app/app.h"

namespace kiv {

void followPlayingAlbum(App&) {}
void buildAlbumFlowList(App&) {}
void stopGlides(App& app) { stopGlide(app.pointer); }

}  // namespace kiv
