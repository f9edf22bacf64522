// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow at 640 x 480 over 20 albums whose folder.jpg is a 2-3 KB
// progressive JPEG claiming 8000 x 8000: the peak resident memory and the
// real time from the flow's start until every album is loaded, in a forked
// child so the peak is the flow's own. Next to it, the old way: the same
// covers decoded by libjpeg with nothing charged, at the eighth the loader
// picks for the flow's cover, one after another in a child of their own.
// The goal: the flow under 60 MB and under 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "context/app.h"
#include "app/window_proc.h"
#include "graphics/image_fixtures.h"
#include "platform/headless/headless_platform.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "bare_jpeg.h"
#include "child_run.h"

using namespace kiv;

namespace {

namespace fs = std::filesystem;

constexpr int Albums = 20;

std::string benchRoot() {
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "kiv-cover-bomb-bench";
    fs::create_directories(dir / "Music");
    const std::string song = (dir / "song.mp3").string();
    if (!fs::exists(song) &&
        std::system(("ffmpeg -v error -y -f lavfi -i sine=duration=2 -ac 2 -c:a libmp3lame -b:a 128k '" +
                     song + "'")
                        .c_str()) != 0)
      return std::string();
    const auto bomb = test::claimJpegSize(
        test::encodeJpeg(test::gradientRgb(64, 64), 64, 64, 90, JCS_RGB, test::JpegScans::Progressive),
        8000, 8000);
    for (int i = 1; i <= Albums; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Album %02d", i);
      fs::path album = dir / "Music" / name;
      fs::create_directories(album);
      test::writeFile((album / "folder.jpg").string(), bomb);
      std::error_code ignored;
      fs::copy_file(song, album / "01 Song.mp3", fs::copy_options::skip_existing, ignored);
    }
    return (dir / "Music").string();
  }();
  return root;
}

bool flowLoadsEveryAlbum() {
  PlatformOptions o;
  o.width = 480;
  o.height = 640;
  o.scale = 2;
  HeadlessPlatform platform(o);
  AppPaths paths;
  paths.stateDir = fs::temp_directory_path();
  paths.cacheDir = (fs::temp_directory_path() / "kiv-cover-bomb-bench-cache").string();
  fs::remove_all(paths.cacheDir);
  paths.rootFolder = benchRoot();
  App app(platform, paths);
  platform.loop().setHandler([&](const Event& e) { handleEvent(app, e); });
  handleEvent(app, CreateEvent{});
  platform.virtualLoop().advance(500);
  playFromSongList(app, Albums / 2);
  app.lists.viewMode = ViewMode::PlayerView;
  enterAlbumFlow(app, Rotation::Left);
  platform.virtualLoop().advance(150);
  while (!app.worker.idle() || app.flowScreen.shelf->anyClaimed()) std::this_thread::yield();
  platform.virtualLoop().drain();
  const bool loaded = app.flowScreen.shelf->loadedCount() >= Albums - 1;
  handleEvent(app, CloseEvent{});
  return loaded;
}

bool bareLibjpegDecodesEveryCover() {
  std::vector<unsigned char> row;
  for (const auto& album : fs::directory_iterator(benchRoot()))
    if (!bench::decodeEighthWithLibjpeg((album.path() / "folder.jpg").string(), row)) return false;
  return true;
}

void report(benchmark::State& state, const std::function<bool()>& work) {
  if (benchRoot().empty()) return state.SkipWithError("ffmpeg could not make the songs");
  bench::ChildRun run;
  for (auto _ : state) run = bench::inChild(work);
  if (run.peakMB < 0) return state.SkipWithError("the child failed");
  state.counters["peakMB"] = run.peakMB;
  state.counters["seconds"] = run.seconds;
}

void FlowOverBombCovers(benchmark::State& state) { report(state, flowLoadsEveryAlbum); }
BENCHMARK(FlowOverBombCovers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareLibjpegOverBombCovers(benchmark::State& state) { report(state, bareLibjpegDecodesEveryCover); }
BENCHMARK(BareLibjpegOverBombCovers)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
