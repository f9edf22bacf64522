// SPDX-License-Identifier: GPL-3.0-or-later
// One re-layout of a window that changed size, on the headless platform:
// between 1024 x 600 and 600 x 1024 at scale 2 (landscape and portrait
// flip each time) on a song list of 1000 songs, first the re-layout alone
// (frame, back buffer, sizes, layouts, lists), then with the frame drawn at
// the new size, what a drag's frame costs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/window_proc.h"
#include "app/window_resize.h"
#include "context/app.h"
#include "platform/headless/headless_platform.h"
#include "screens/layout.h"

using namespace kiv;

namespace {

namespace fs = std::filesystem;

const std::string& benchRoot() {
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "kiv-window-resize-bench";
    fs::create_directories(dir / "A");
    for (int i = 0; i < 1000; ++i)
      std::ofstream((dir / "A" / (std::to_string(1000 + i) + " Song.mp3")).string());
    return dir.string();
  }();
  return root;
}

struct BenchApp {
  HeadlessPlatform platform;
  std::unique_ptr<App> app;
  BenchApp() : platform(options()) {
    AppPaths paths;
    paths.stateDir = fs::temp_directory_path();
    paths.cacheDir = (fs::temp_directory_path() / "kiv-window-resize-bench-cache").string();
    paths.rootFolder = benchRoot() + "/A";
    app = std::make_unique<App>(platform, paths);
    platform.loop().setHandler([this](const Event& e) { handleEvent(*app, e); });
    handleEvent(*app, CreateEvent{});
    platform.virtualLoop().advance(1000);
  }
  static PlatformOptions options() {
    PlatformOptions o;
    o.width = 1024;
    o.height = 600;
    o.scale = 2;
    return o;
  }
  void resizeTo(bool portrait, bool draw) {
    const int w = portrait ? 600 : 1024, h = portrait ? 1024 : 600;
    platform.recordedWindow().setPanelSize(w, h);
    noteResize(*app, ResizeEvent{w, h});
    applyPendingResize(*app);
    if (draw) paintCurrentView(*app);
  }
};

void run(benchmark::State& state, bool draw) {
  BenchApp b;
  bool portrait = false;
  for (auto _ : state) {
    portrait = !portrait;
    b.resizeTo(portrait, draw);
  }
  if (b.app->geometry.screenWidth != (portrait ? 600 : 1024)) state.SkipWithError("no re-layout");
}

void BM_Relayout(benchmark::State& state) { run(state, false); }
void BM_RelayoutAndFrame(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayoutAndFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
