/*
 * Stops gliding by passing the app's pointer state to stopGlide.
 */
#include "playback/song_change_hooks.h"
#include "screens/scroll_list.h"

#include "context/app.h"

namespace kiv {

void stopGlides(App& app) { stopGlide(app.pointer); }

}  // namespace kiv
