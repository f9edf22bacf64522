// The program on a root of albums with covers, one of them playing, for
// the album flow's tests.
#pragma once

#include <thread>

#include "media/art_fixtures.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/screen_app.h"

namespace kiv::test {

// A root of albums with covers, playing a song of album `playing`.
struct FlowApp : ScreenApp {
  explicit FlowApp(int albums, int playing = 3, PlatformOptions o = panel(240, 320, 1)) : ScreenApp(o) {
    root = dir / "Music";
    for (int i = 1; i <= albums; ++i) {
      std::string folder = "Album " + std::to_string(i);
      makeTree(root, {folder + "/01 One.mp3", folder + "/02 Two.mp3"});
      Bytes cover = jpegOf(60 + 10 * i, 60 + 10 * i);
      writeFile(root + "/" + folder + "/folder.jpg", std::string(cover.begin(), cover.end()));
    }
    platform.scriptedOrientation().hasSensor = true;
    startOn(root);
    wait(700);
    playFromSongList(*app, 2 * (playing - 1));
    app->lists.viewMode = ViewMode::PlayerView;
  }
  AlbumFlowScreen& flow() { return app->flowScreen; }
  void turn(int code) {
    platform.scriptedOrientation().reading = code;
    send(OrientationEvent{code});
  }
  void enter() {
    enterAlbumFlow(*app, Rotation90);
    wait(150);  // both warm-up ticks
  }
  // The worker's pass is real work on real files.
  void syncWorker() {
    while (!app->worker.idle() || flow().shelf->anyClaimed()) std::this_thread::yield();
    platform.virtualLoop().drain();
  }
  std::string root;
};

}  // namespace kiv::test
