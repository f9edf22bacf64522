// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser on a folder of 10,000 subfolders (every third holding
// a folder of its own, so the marker test finds some), at 240x320 and
// 480x640: opening it (reading the folder and drawing the first frame), the
// frames of a scroll through the whole list at a slow and a fast glide's
// speed (mean, and the slowest frame as a counter), and the peak resident
// memory of the whole program, run headless in a child, browsing and
// scrolling that folder. The goals: open under 100 ms, every frame under
// 5 ms, the program under 40 MB. The tree lives in a temporary folder,
// removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "context/app.h"
#include "app/window_proc.h"
#include "library/folder_browser.h"
#include "platform/headless/headless_platform.h"
#include "screens/folder_picture.h"
#include "screens/layout.h"
#include "program_peak.h"

namespace {

constexpr int kSubfolders = 10000;

class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/kiv-folder-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    for (int i = 0; i < kSubfolders; ++i) {
      std::string sub = root_ + "/Album " + std::to_string(i);
      mkdir(sub.c_str(), 0755);
      if (i % 3 == 0) mkdir((sub + "/Disc 1").c_str(), 0755);
    }
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  // A root inside the big folder: the browser opens on the big folder.
  std::string firstAlbum() const { return root_ + "/Album 0"; }

 private:
  std::string root_;
};

const BenchFolder& benchFolder() {
  static BenchFolder folder;
  return folder;
}

// The program at one scale, started on the big folder's first album.
struct BrowserApp {
  explicit BrowserApp(int scale) : platform(options(scale)) {
    kiv::AppPaths paths;
    paths.stateDir = std::filesystem::temp_directory_path();
    paths.rootFolder = benchFolder().firstAlbum();
    app = std::make_unique<kiv::App>(platform, paths);
    platform.loop().setHandler([this](const kiv::Event& e) { kiv::handleEvent(*app, e); });
    kiv::handleEvent(*app, kiv::CreateEvent{});
    app->lists.viewMode = kiv::ViewMode::FolderView;
  }
  ~BrowserApp() { kiv::handleEvent(*app, kiv::CloseEvent{}); }
  static kiv::PlatformOptions options(int scale) {
    kiv::PlatformOptions o;
    o.width = 240 * scale;
    o.height = 320 * scale;
    o.scale = scale;
    return o;
  }
  void open() {
    kiv::backToFolders(app->library);
    kiv::folderListRebuilt(*app);
    kiv::paintCurrentView(*app);
  }
  kiv::HeadlessPlatform platform;
  std::unique_ptr<kiv::App> app;
};

// Peak resident memory of `kiv --headless` at 480x640 running a script:
// the song list of the first album only (arg 0), or also back to the big
// folder and flings through it (arg 1). A spawned child starts with its
// parent's peak on Linux, so this runs first, before the other cases grow
// this process; parentMB is that floor.
void programPeakMemory(benchmark::State& state) {
  const bool browse = state.range(0) == 1;
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kiv-folder-bench-run-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string script = (dir / "script").string();
  {
    std::ofstream out(script);
    out << "wait 700\n";
    if (browse) {
      out << "tap 20 290\nwait 700\n";
      for (int i = 0; i < 6; ++i) out << "drag 120 250 120 40 100\nwait 2000\n";
      out << "drag 120 40 120 250 100\nwait 2000\n";
    }
    out << "quit\n";
  }
  std::string root = benchFolder().firstAlbum(), d = dir.string();
  std::vector<std::string> args = {KIV_PROGRAM, "--headless",  "--size", "480x640",     "--root",
                                   root,        "--state-dir", d,        "--cache-dir", d,
                                   "--script",  script};
  long peakKb = 0;
  for (auto _ : state) {
    peakKb = bench::programPeakKb(args);
    if (peakKb < 0) return state.SkipWithError("kiv did not start or failed");
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["peakMB"] = peakKb / 1024.0;
  state.counters["parentMB"] = self.ru_maxrss / 1024.0;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(programPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void folderOpen(benchmark::State& state) {
  BrowserApp b(static_cast<int>(state.range(0)));
  for (auto _ : state) b.open();
  state.counters["rows"] = b.app->library.FolderListRows;
}
BENCHMARK(folderOpen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One iteration is one frame, the list moved by `step` units since the
// last; the scroll runs down to the lowest position and back up again.
void folderScrollFrame(benchmark::State& state) {
  BrowserApp b(static_cast<int>(state.range(0)));
  const int step = static_cast<int>(state.range(1));
  b.open();
  kiv::ScrollList& list = b.app->pointer.folderList;
  const int lowest = b.app->lists.folderLimits.lowest;
  int direction = -1;
  double slowest = 0;
  for (auto _ : state) {
    list.offset += direction * step;
    if (list.offset <= lowest) list.offset = lowest, direction = 1;
    if (list.offset >= 0) list.offset = 0, direction = -1;
    auto start = std::chrono::steady_clock::now();
    kiv::paintCurrentView(*b.app);
    slowest = std::max(
        slowest,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowestMs"] = slowest;
}
BENCHMARK(folderScrollFrame)
    ->ArgsProduct({{1, 2}, {7, 120}})
    ->ArgNames({"scale", "step"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
