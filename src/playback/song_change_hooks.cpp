/*
 * Most of these hooks take their arguments and do nothing; stopGlides passes the pointer state to
 * stopGlide.
 */
#include "playback/song_change_hooks.h"

#include "app/app.h"

namespace kiv {

void showSongPicture(App&, const std::string&) {}
void layoutTitlePanel(App&) {}
void followPlayingAlbum(App&) {}
void buildAlbumFlowList(App&) {}
void buildTrackListPanel(App&) {}
void stopGlides(App& app) { stopGlide(app.pointer); }

}  // namespace kiv
