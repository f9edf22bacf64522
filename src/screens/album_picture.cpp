#include "screens/album_picture.h"

#include "context/app.h"
#include "playback/song_change_hooks.h"
#include "screens/player_layout.h"

namespace kiv {

ArtOptions artOptions(App& app) {
  ArtOptions o;
  o.AlwaysLoadEmbedAlbumPic = app.settings.AlwaysLoadEmbedAlbumPic != 0;
  o.FastAlbumPic = app.settings.FastAlbumPic != 0;
  o.extractionFile = app.skin.embeddedPicturePath;
  if (app.settings.DebugOn) o.log = [&app](const std::string& line) { app.debug("%s", line.c_str()); };
  return o;
}

void showSongPicture(App& app, const std::string& songPath) {
  const Geometry& g = app.geometry;
  NowPlayingLayout layout{g.screenWidth, app.nowPlaying.at.barH, g.uiScale, app.pictureSizes.albumPictureSide,
                          app.pictureSizes.smallPictureSide, &app.skin.defaultAlbumPicture};
  SettingsStore& store = app.platform.settings();
  NowPlayingScreen& np = app.nowPlaying;
  showSongPicture(np.art, songPath, artOptions(app), layout, [&store, &np](const std::string& path) {
    store.writeString(SettingsKey, "CurrentAlbum", path);
    np.coverPath = path;
  });
  app.repaintNeeded = true;
}

}  // namespace kiv
