// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow on a generated root of 200 albums, each with a 1500 x 1500
// folder.jpg and one untagged song:
// - the real time of one move while the flow moves, quick (a fling or drag
//   step: 2 of its 5 frames drawn) and full (a tap: 5 frames and the new
//   centre made face-on), at 320 x 240 and at 640 x 480 (scale 2). The 25 ms
//   pacing sleeps on the virtual clock, so only the drawing counts; the goal
//   is a drawn frame under a quarter of that pacing;
// - the cache worker's albums per second over a whole pass, against decoding
//   the same covers with bare libjpeg at the same DCT scale;
// - the resident size with all 200 albums loaded;
// - over 2,000 albums at 640 x 480, in a forked child each: the peak with
//   the covers in their budget and, the old way, with every cover kept;
//   and a fling of 100 albums paced as on screen (two 25 ms frames an
//   album), its longest move and how many of the neighbours it passed
//   showed their cover rather than the placeholder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "context/app.h"
#include "app/window_proc.h"
#include "media/cache_worker.h"
#include "platform/headless/headless_platform.h"
#include "platform/memory_use.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/album_flow_geometry.h"
#include "screens/song_change.h"
#include "bare_jpeg.h"
#include "child_run.h"

using namespace kiv;

namespace {

namespace fs = std::filesystem;

constexpr int Albums = 200;
constexpr int ManyAlbums = 2000;
constexpr int CoverSide320 = 152;  // the flow's cover at 320 x 240

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string makeRoot(const std::string& name, int albums) {
  fs::path dir = fs::temp_directory_path() / name;
  fs::path shared = fs::temp_directory_path() / "kiv-album-flow-bench";
  std::string d = shared.string();
  fs::create_directories(dir / "Music");
  fs::create_directories(shared);
  if (!fs::exists(shared / "cover.jpg") &&
      !(run("convert -size 1500x1500 plasma:fractal -quality 90 '" + d + "/cover.jpg'") &&
        run("ffmpeg -v error -y -f lavfi -i sine=duration=2 -ac 2 -c:a libmp3lame -b:a 128k '" + d +
            "/song.mp3'")))
    return std::string();
  for (int i = 1; i <= albums; ++i) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "Album %04d", i);
    fs::path album = dir / "Music" / folder;
    fs::create_directories(album);
    // Links: 2,000 copies of the picture would take gigabytes.
    std::error_code ignored;
    fs::create_hard_link(shared / "cover.jpg", album / "folder.jpg", ignored);
    fs::create_hard_link(shared / "song.mp3", album / "01 Song.mp3", ignored);
  }
  return (dir / "Music").string();
}

const std::string& benchRoot() {
  static const std::string root = makeRoot("kiv-album-flow-bench-200", Albums);
  return root;
}

const std::string& manyAlbumsRoot() {
  static const std::string root = makeRoot("kiv-album-flow-bench-2000", ManyAlbums);
  return root;
}

std::vector<std::string> albumFolders() {
  std::vector<std::string> folders;
  for (int i = 1; i <= Albums; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Album %04d", i);
    folders.push_back(benchRoot() + name);
  }
  return folders;
}

long residentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct FlowBenchApp {
  HeadlessPlatform platform;
  std::unique_ptr<App> app;
  FlowBenchApp(int width, int height, int scale, const std::string& root = benchRoot(),
               int albums = Albums)
      : platform(options(width, height, scale)) {
    AppPaths paths;
    paths.stateDir = fs::temp_directory_path();
    paths.cacheDir = (fs::temp_directory_path() / "kiv-album-flow-bench-cache").string();
    paths.rootFolder = root;
    app = std::make_unique<App>(platform, paths);
    platform.loop().setHandler([this](const Event& e) { handleEvent(*app, e); });
    handleEvent(*app, CreateEvent{});
    platform.virtualLoop().advance(500);
    playFromSongList(*app, albums / 2);
    applyStaleScreens(*app);  // as the loop does after each event
    app->lists.viewMode = ViewMode::PlayerView;
    enterAlbumFlow(*app, Rotation::Left);
    platform.virtualLoop().advance(150);  // the warm-up
  }
  ~FlowBenchApp() { handleEvent(*app, CloseEvent{}); }
  static PlatformOptions options(int width, int height, int scale) {
    PlatformOptions o;
    o.width = width;
    o.height = height;
    o.scale = scale;
    return o;
  }
  void syncWorker() {
    while (!app->worker.idle() || app->flowScreen.shelf->anyClaimed()) std::this_thread::yield();
    platform.virtualLoop().drain();
  }
};

// What a child over the 2,000 albums found, beside its peak.
struct FlingFigures {
  double longestMoveMs = 0;
  double coversShown = 0;  // of the neighbours passed, the share with their cover
  int held = 0;            // covers held at the end
};

// In the child: the flow over 2,000 albums, every cover kept when keepAll,
// its worker's pass, then a fling of 100 albums paced as on screen.
bool flingOverManyAlbums(bool keepAll, const std::string& figuresFile) {
  settleAllocator();  // as the program does first
  FlowBenchApp b(480, 640, 2, manyAlbumsRoot(), ManyAlbums);
  AlbumFlowScreen& f = b.app->flowScreen;
  if (f.albumCount != ManyAlbums) return false;
  if (keepAll) {
    f.shelf->setCoverLimit(ManyAlbums);
    b.app->worker.requestPass();
  }
  b.syncWorker();
  FlingFigures figures;
  const int from = f.flowIndex;
  int shown = 0, passed = 0;
  for (int k = 0; k < 100; ++k) {
    auto start = std::chrono::steady_clock::now();
    moveToNextAlbum(*b.app, true);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    figures.longestMoveMs = std::max(figures.longestMoveMs, took.count());
    // The frames' pacing happens on the virtual clock; the worker gets the
    // real time a screen would take.
    std::this_thread::sleep_for(std::chrono::milliseconds(50) - took);
    b.platform.virtualLoop().drain();
    for (int offset : {1, 2}) {
      int index = f.neighbours[static_cast<size_t>(neighbourSlot(offset))];
      if (index == 0) continue;
      ++passed;
      shown += f.shelf->loadState(index) != 0;
    }
  }
  b.syncWorker();
  figures.coversShown = passed ? static_cast<double>(shown) / passed : 0;
  figures.held = f.shelf->loadedCount();
  std::ofstream(figuresFile) << figures.longestMoveMs << ' ' << figures.coversShown << ' '
                             << figures.held;
  return f.flowIndex == from + 100;
}

// range(0): 1 the covers in their budget, 0 the old way, every one kept.
void FlowOver2000Albums(benchmark::State& state) {
  if (manyAlbumsRoot().empty()) return state.SkipWithError("convert or ffmpeg could not make the root");
  const bool keepAll = state.range(0) == 0;
  const std::string figuresFile = (fs::temp_directory_path() / "kiv-album-flow-bench-fling").string();
  bench::ChildRun child;
  for (auto _ : state) child = bench::inChild([&] { return flingOverManyAlbums(keepAll, figuresFile); });
  FlingFigures figures;
  std::ifstream(figuresFile) >> figures.longestMoveMs >> figures.coversShown >> figures.held;
  if (child.peakMB < 0) return state.SkipWithError("the child failed");
  state.counters["peakMB"] = child.peakMB;
  state.counters["longestMoveMs"] = figures.longestMoveMs;
  state.counters["coversShown"] = figures.coversShown;
  state.counters["coversHeld"] = figures.held;
}
BENCHMARK(FlowOver2000Albums)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("budget")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): scale; range(1): 1 quick, 0 full.
void FlowMove(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("convert or ffmpeg could not make the root");
  const int scale = static_cast<int>(state.range(0));
  const bool quick = state.range(1) != 0;
  FlowBenchApp b(240 * scale, 320 * scale, scale);
  b.syncWorker();  // every cover ready: the moves draw, they do not load
  const FrameCapture& capture = b.platform.capture();
  int frames = 0;
  bool forward = true;
  std::chrono::duration<double, std::milli> spent{0};
  for (auto _ : state) {
    int before = capture.presentCount();
    auto start = std::chrono::steady_clock::now();
    if (forward)
      moveToNextAlbum(*b.app, quick);
    else
      moveToPreviousAlbum(*b.app, quick);
    spent += std::chrono::steady_clock::now() - start;
    forward = !forward;
    frames += capture.presentCount() - before;
  }
  if (b.app->lists.viewMode != ViewMode::AlbumFlowView || frames == 0)
    return state.SkipWithError("the flow did not move");
  state.counters["framesPerMove"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
  // The whole move's work over the frames it presents.
  state.counters["msPerDrawnFrame"] = spent.count() / frames;
}
BENCHMARK(FlowMove)
    ->ArgsProduct({{1, 2}, {1, 0}})
    ->ArgNames({"scale", "quick"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void WorkerPass(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("convert or ffmpeg could not make the root");
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  loop.setHandler([](const Event&) {});
  std::shared_ptr<MediaInfoReader> reader = createSharedReader();
  CacheWorker worker;
  CacheWorkerOptions options{reader, CoverSide320, true,
                             (fs::temp_directory_path() / "kiv-album-flow-bench-kivafbg.bmp").string(),
                             false};
  if (!worker.start(loop.poster(), options)) return state.SkipWithError("no worker");
  std::vector<std::string> folders = albumFolders(), songs;
  for (const std::string& f : folders) songs.push_back(f + "/01 Song.mp3");
  for (auto _ : state) {
    state.PauseTiming();
    auto shelf = std::make_shared<AlbumShelf>(folders, songs);
    shelf->centreAlbum = 1;
    worker.setShelf(shelf);
    state.ResumeTiming();
    worker.requestPass();
    while (!worker.idle()) std::this_thread::yield();
    state.PauseTiming();
    if (shelf->loadedCount() != Albums - 1) state.SkipWithError("the pass did not load every album");
    loop.drain();
    state.ResumeTiming();
  }
  worker.stop(clock, 500);
  state.counters["albumsPerSecond"] =
      benchmark::Counter(static_cast<double>(Albums - 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WorkerPass)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same covers decoded to RGB by libjpeg alone, at the reduction the
// loader picks for the cover size (1/8 for 1500 into 152).
void BareLibjpegCovers(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("convert or ffmpeg could not make the root");
  std::vector<std::string> folders = albumFolders();
  std::vector<unsigned char> row;
  for (auto _ : state) {
    for (const std::string& folder : folders) {
      if (!bench::decodeEighthWithLibjpeg(folder + "/folder.jpg", row))
        return state.SkipWithError("no folder.jpg");
    }
  }
  state.counters["albumsPerSecond"] =
      benchmark::Counter(static_cast<double>(Albums), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BareLibjpegCovers)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void ResidentWith200Albums(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("convert or ffmpeg could not make the root");
  for (auto _ : state) {
    long before = residentKilobytes();
    FlowBenchApp b(480, 640, 2);
    b.syncWorker();
    state.counters["albumsLoaded"] = static_cast<double>(b.app->flowScreen.shelf->loadedCount());
    state.counters["residentKiB"] = static_cast<double>(residentKilobytes());
    state.counters["addedKiB"] = static_cast<double>(residentKilobytes() - before);
  }
}
BENCHMARK(ResidentWith200Albums)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
