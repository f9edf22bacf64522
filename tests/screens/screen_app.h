// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on the headless platform with the default skin loaded,
// opened on a music tree of its own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/state_report.h"
#include "screens/layout.h"
#include "context/list_geometry.h"
#include "support/headless_app.h"

namespace kiv::test {

// Empty files are enough: music is known by its name.
inline void makeTree(const std::string& root, const std::vector<std::string>& files) {
  for (const std::string& f : files) {
    std::filesystem::path p = std::filesystem::path(root) / f;
    std::filesystem::create_directories(f.back() == '/' ? p : p.parent_path());
    if (f.back() != '/' && !std::filesystem::exists(p)) std::ofstream(p.string()).put('\0');
  }
}

// A touch y 10 units into folder row `row` at list offset `offset`.
inline int folderRowY(int row, int offset = 0) {
  return offset + ListGeometry::FolderRowsTop + ListGeometry::RowHeight * row + 10;
}

inline PlatformOptions panel(int width, int height, int scale) {
  PlatformOptions o;
  o.width = width;
  o.height = height;
  o.scale = scale;
  return o;
}

struct ScreenApp : HeadlessApp {
  explicit ScreenApp(PlatformOptions options = panel(240, 320, 1)) : HeadlessApp(options) {}

  // Starts as a normal run would, with root as the last root.
  void startOn(const std::string& root) {
    AppPaths paths;
    paths.stateDir = dir.path();
    paths.rootFolder = root;
    paths.cacheDir = dir.path() + "/cache";
    app = std::make_unique<App>(platform, paths);
    app->libraryEnv.deviceRoot = dir.path();
    app->log.open(dir / "kiv.log");
    platform.loop().setHandler([this](const Event& e) { handleEvent(*app, e); });
    handleEvent(*app, CreateEvent{});
  }

  void press(int x, int y) { send(PointerEvent{PointerPhase::Down, x, y}); }
  void move(int x, int y) { send(PointerEvent{PointerPhase::Move, x, y}); }
  void release(int x, int y) { send(PointerEvent{PointerPhase::Up, x, y}); }
  void tap(int x, int y, uint32_t ms = 50) {
    press(x, y);
    wait(ms);
    release(x, y);
  }
  // Moves in `steps` even steps over ms milliseconds, then lifts.
  void drag(int x1, int y1, int x2, int y2, int ms, int steps = 10) {
    press(x1, y1);
    int elapsed = 0;
    for (int i = 1; i <= steps; ++i) {
      int at = ms * i / steps;
      wait(at - elapsed);
      elapsed = at;
      move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
    }
    release(x2, y2);
  }
  std::string state() { return stateReport(*app); }
  ScrollList& songs() { return app->pointer.songList; }
  ScrollList& folders() { return app->pointer.folderList; }
};

}  // namespace kiv::test
