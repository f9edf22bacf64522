// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/song_change.h"

#include "context/app.h"
#include "context/art_options.h"
#include "screens/player_layout.h"

namespace kiv {

// Runs the picture lookup for one song with the running program's sizes, skin default and art
// options, then places the result and asks for a repaint.
void showSongPicture(App& app, const std::string& songPath) {
  const Geometry& g = app.geometry;
  NowPlayingLayout layout{g.screenWidth,
                          app.nowPlaying.at.barH,
                          g.uiScale,
                          app.pictureSizes.albumPictureSide,
                          app.pictureSizes.smallPictureSide,
                          &app.skin.defaultAlbumPicture};
  SettingsStore& store = app.platform.settings();
  NowPlayingScreen& np = app.nowPlaying;
  // Storing the path and setting coverPath in one callback keeps the saved setting and the screen
  // on the same album.
  showSongPicture(np.art, songPath, artOptions(app), layout, [&store, &np](const std::string& path) {
    store.writeString(SettingsKey, "CurrentAlbum", path);
    np.coverPath = path;
  });
  placeAlbumPicture(app);  // where the layout puts it
  app.repaintNeeded = true;
}

}  // namespace kiv
