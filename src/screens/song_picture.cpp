#include "app/app.h"
#include "playback/song_change_hooks.h"
#include "screens/player_layout.h"

namespace kiv {

// Until the album's own picture can be looked up, every album shows the
// default one.
void showSongPicture(App& app, const std::string&) { showDefaultAlbumPicture(app); }

}  // namespace kiv
