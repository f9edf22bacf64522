// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a root of albums with covers, one of them playing, for
// the album flow's tests.
#pragma once

#include <thread>

#include "media/art_fixtures.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/song_change.h"
#include "screens/screen_app.h"

namespace kiv::test {

// A root of albums with covers, playing a song of album `playing`.
struct FlowApp : ScreenApp {
  explicit FlowApp(int albums, int playing = 3, PlatformOptions o = panel(240, 320, 1),
                   bool sensor = true)
      : ScreenApp(o) {
    root = dir / "Music";
    for (int i = 1; i <= albums; ++i) {
      std::string folder = "Album " + std::to_string(i);
      makeTree(root, {folder + "/01 One.mp3", folder + "/02 Two.mp3"});
      Bytes cover = jpegOf(60 + 10 * i, 60 + 10 * i);
      writeFile(root + "/" + folder + "/folder.jpg", std::string(cover.begin(), cover.end()));
    }
    platform.scriptedOrientation().hasSensor = sensor;
    startOn(root);
    wait(700);
    playFromSongList(*app, 2 * (playing - 1));
    applyStaleScreens(*app);  // as the loop does after each event
    app->lists.viewMode = ViewMode::PlayerView;
  }
  AlbumFlowScreen& flow() { return app->flowScreen; }
  void turn(int code) {
    platform.scriptedOrientation().reading = code;
    send(OrientationEvent{code});
  }
  void enter() {
    enterAlbumFlow(*app, Rotation::Left);
    wait(150);  // both warm-up ticks
  }
  // The flow entered turned (rotation 1): a point of the landscape view is
  // touched at these raw coordinates.
  void flowPress(int x, int y) { press(y, app->geometry.touchWidth - x); }
  void flowTap(int x, int y) { tap(y, app->geometry.touchWidth - x); }
  void flowDrag(int x1, int y1, int x2, int y2, int ms) {
    const int wt = app->geometry.touchWidth;
    drag(y1, wt - x1, y2, wt - x2, ms);
  }
  void openPanel() {
    flowTap(160, 120);  // the centre cover
    wait(300);          // not the first of a double tap
  }
  // A touch y in song row `row` of the info panel at its resting top.
  int panelRowY(int row) {
    const int r = app->lists.metrics.trackRowHeight, u = app->geometry.uiScale;
    return (u * 16 + r * (row + 2) + r / 2) / u;
  }
  // The worker's pass is real work on real files.
  void syncWorker() {
    while (!app->worker.idle() || flow().shelf->anyClaimed()) std::this_thread::yield();
    platform.virtualLoop().drain();
  }
  std::string root;
};

}  // namespace kiv::test
