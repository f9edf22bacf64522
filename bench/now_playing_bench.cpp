// SPDX-License-Identifier: GPL-3.0-or-later
// From the tap on a song to the first frame presented with the player at
// rest (goal under 50 ms), on the headless platform with its simulated
// player, once with a 1500 x 1500 folder.jpg and once with a cover of about
// 1 MB inside the song (the folder.jpg the first lookup saves is removed
// before every tap, so each one extracts and decodes the song's own). The
// slide's 8 steps of 15 ms pass on the virtual clock; their drawing counts.
// Also the memory the player screen holds at 480 x 640 with the track list
// flipped in, and the peak resident size that adds; and, in a forked child
// each, what showing the track list of a folder of 40 and of 100,000
// songs adds to the peak, drawn from the ring of rows and, the old way,
// drawn whole into one picture first; and the same for the album flow's
// info panel of those folders.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "context/app.h"
#include "app/window_proc.h"
#include "platform/headless/headless_platform.h"
#include "platform/memory_use.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/album_info_panel.h"
#include "screens/layout.h"
#include "screens/song_change.h"
#include "screens/track_list_panel.h"
#include "child_run.h"

using namespace kiv;

namespace {

namespace fs = std::filesystem;

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// Album "Folder": two songs and a 1500 x 1500 folder.jpg. Album "Embedded":
// one song holding a noisy JPEG of about 1 MB.
const std::string& benchRoot() {
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "kiv-now-playing-bench";
    fs::create_directories(dir / "Folder");
    fs::create_directories(dir / "Embedded");
    std::string d = dir.string();
    bool ok =
        run("ffmpeg -v error -y -f lavfi -i sine=duration=5 -ac 2 -c:a libmp3lame -b:a 128k '" + d +
            "/song.mp3'") &&
        run("convert -size 1500x1500 plasma:fractal -quality 90 '" + d + "/Folder/folder.jpg'") &&
        run("convert -size 1000x1000 xc: +noise Random -quality 92 '" + d + "/cover.jpg'") &&
        run("cp '" + d + "/song.mp3' '" + d + "/Folder/01 One.mp3'") &&
        run("cp '" + d + "/song.mp3' '" + d + "/Folder/02 Two.mp3'") &&
        run("ffmpeg -v error -y -i '" + d + "/song.mp3' -i '" + d +
            "/cover.jpg' -map 0 -map 1 -c copy -id3v2_version 3 '" + d + "/Embedded/01 Inside.mp3'");
    return ok ? d : std::string();
  }();
  return root;
}

struct BenchApp {
  HeadlessPlatform platform;
  std::unique_ptr<App> app;
  explicit BenchApp(const std::string& root, int width, int height) : platform(options(width, height)) {
    AppPaths paths;
    paths.stateDir = fs::temp_directory_path();
    paths.cacheDir = (fs::temp_directory_path() / "kiv-now-playing-bench-cache").string();
    paths.rootFolder = root;
    app = std::make_unique<App>(platform, paths);
    platform.loop().setHandler([this](const Event& e) { handleEvent(*app, e); });
    handleEvent(*app, CreateEvent{});
    platform.virtualLoop().advance(500);
  }
  static PlatformOptions options(int width, int height) {
    PlatformOptions o;
    o.width = width;
    o.height = height;
    return o;
  }
  HeadlessMessageLoop& loop() { return platform.virtualLoop(); }
  void tap(int x, int y) {
    loop().deliver(PointerEvent{PointerPhase::Down, x, y});
    loop().advance(40);
    loop().deliver(PointerEvent{PointerPhase::Up, x, y});
  }
};

// A folder of `songs` links to one short song, in list order, their names
// (the titles shown) of an ordinary length; a new copy of the song every
// 60,000 links, below the file system's limit on links.
std::string longAlbum(int songs) {
  if (benchRoot().empty()) return std::string();
  fs::path dir = fs::temp_directory_path() / ("kiv-now-playing-bench-long-" + std::to_string(songs));
  fs::create_directories(dir);
  std::error_code ignored;
  for (int i = 1; i <= songs; ++i) {
    fs::path source =
        fs::path(benchRoot()) / (dir.filename().string() + "-" + std::to_string(i / 60000) + ".mp3");
    fs::copy_file(fs::path(benchRoot()) / "song.mp3", source, fs::copy_options::skip_existing, ignored);
    char name[64];
    std::snprintf(name, sizeof name, "%06d Song of an ordinary length.mp3", i);
    fs::create_hard_link(source, dir / name, ignored);
  }
  return dir.string();
}

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return -1;
}

// In the child: the player on the album's first song, then its track list
// shown and scrolled to its end; what that adds to the peak.
bool showTrackList(const std::string& album, bool wholePicture, const std::string& figuresFile) {
  settleAllocator();  // as the program does first
  BenchApp b(album, 480, 640);
  App& app = *b.app;
  playFromSongList(app, 0);
  applyStaleScreens(app);  // as the loop does after each event
  app.lists.viewMode = ViewMode::PlayerView;
  paintCurrentView(app);
  const long before = statusKb("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const auto start = std::chrono::steady_clock::now();
  NowPlayingScreen& np = app.nowPlaying;
  buildTrackListPanel(app);
  np.trackListCurrent = np.trackListShown = true;
  Surface whole;
  const int r = app.lists.metrics.trackRowHeight, rows = np.trackRowCount;
  if (wholePicture && !drawTrackListBand(app, whole, app.geometry.screenWidth, 0, r * rows))
    return false;
  paintCurrentView(app);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  app.pointer.trackList.offset = app.pointer.trackList.minOffset;  // the list's end
  paintCurrentView(app);
  std::ofstream(figuresFile) << statusKb("VmHWM:") - before << ' ' << seconds << ' ' << rows;
  handleEvent(app, CloseEvent{});
  return true;
}

using ShowInChild = bool (*)(const std::string& album, bool wholePicture,
                             const std::string& figuresFile);

// range(0): songs; range(1): 1 drawn from the ring, 0 the whole list as one
// picture. `show` runs in a child and leaves its figures in the file.
void shownInChild(benchmark::State& state, const char* figuresName, ShowInChild show) {
  const int songs = static_cast<int>(state.range(0));
  const std::string album = longAlbum(songs);
  if (album.empty()) return state.SkipWithError("ffmpeg or convert could not make the album");
  const bool whole = state.range(1) == 0;
  const std::string figuresFile = (fs::temp_directory_path() / figuresName).string();
  bench::ChildRun child;
  for (auto _ : state) child = bench::inChild([&] { return show(album, whole, figuresFile); });
  if (child.peakMB < 0) return state.SkipWithError("the child failed");
  double addedKb = 0, seconds = 0, rows = 0;
  std::ifstream(figuresFile) >> addedKb >> seconds >> rows;
  state.counters["addedMB"] = addedKb / 1024;
  state.counters["showSeconds"] = seconds;
  state.counters["rows"] = rows;
  state.counters["peakMB"] = child.peakMB;
}

// Registered first with InfoPanelShown: they fork before the others start
// threads.
void TrackListShown(benchmark::State& state) {
  shownInChild(state, "kiv-now-playing-bench-flip", showTrackList);
}
BENCHMARK(TrackListShown)
    ->ArgsProduct({{40, 100000}, {1, 0}})
    ->ArgNames({"songs", "ring"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// In the child: the album flow on the album, its info panel opened and
// scrolled to its end; what that adds to the peak. The flip's frames are
// left out: they are the same either way.
bool showInfoPanel(const std::string& album, bool wholePicture, const std::string& figuresFile) {
  settleAllocator();  // as the program does first
  BenchApp b(album, 480, 640);
  App& app = *b.app;
  playFromSongList(app, 0);
  applyStaleScreens(app);  // as the loop does after each event
  togglePause(app);        // else the warm-up's time plays on through the album
  app.lists.viewMode = ViewMode::PlayerView;
  enterAlbumFlow(app, Rotation::Left);
  b.loop().advance(150);  // the warm-up
  AlbumFlowScreen& f = app.flowScreen;
  if (f.albumCount < 1) return false;
  paintCurrentView(app);
  const long before = statusKb("VmRSS:");
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const auto start = std::chrono::steady_clock::now();
  buildAlbumInfoPanel(app);
  f.infoPanelOpen = true;
  Surface whole;
  if (wholePicture && !drawAlbumInfoBand(app, whole, 0, f.infoPanelHeight)) return false;
  paintCurrentView(app);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  app.pointer.infoPanelList.offset = app.pointer.infoPanelList.lowest;  // the list's end
  paintCurrentView(app);
  std::ofstream(figuresFile) << statusKb("VmHWM:") - before << ' ' << seconds << ' '
                             << f.FolderSongList.size();
  handleEvent(app, CloseEvent{});
  return true;
}

void InfoPanelShown(benchmark::State& state) {
  shownInChild(state, "kiv-now-playing-bench-info", showInfoPanel);
}
BENCHMARK(InfoPanelShown)
    ->ArgsProduct({{40, 100000}, {1, 0}})
    ->ArgNames({"songs", "ring"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void TapToPlayerFrame(benchmark::State& state, const char* album) {
  if (benchRoot().empty()) return state.SkipWithError("ffmpeg or convert could not make the album");
  const std::string folder = benchRoot() + "/" + album;
  BenchApp b(folder, 240, 320);
  const FrameCapture& capture = b.platform.capture();
  for (auto _ : state) {
    state.PauseTiming();
    if (std::string(album) == "Embedded") fs::remove(folder + "/folder.jpg");
    b.app->lists.viewMode = ViewMode::SongListView;
    b.loop().deliver(PointerEvent{PointerPhase::Down, 120, 60});
    b.loop().advance(40);
    state.ResumeTiming();
    b.loop().deliver(PointerEvent{PointerPhase::Up, 120, 60});
    // The slide presents its last frame with the player at rest.
    int presented = capture.presentCount();
    while (capture.presentCount() == presented) b.loop().advance(1);
    if (b.app->lists.viewMode != ViewMode::PlayerView || !b.app->nowPlaying.art.hasAlbumPicture)
      return state.SkipWithError("the player did not show the album's picture");
  }
  handleEvent(*b.app, CloseEvent{});
}
BENCHMARK_CAPTURE(TapToPlayerFrame, folder_jpg_1500, "Folder")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(TapToPlayerFrame, embedded_1mb, "Embedded")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

size_t held(const Surface& s) { return s.pixelCapacity() + s.alpha.capacity(); }
size_t held(const std::vector<Surface>& surfaces) {
  size_t bytes = 0;
  for (const Surface& s : surfaces) bytes += held(s);
  return bytes;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void PlayerScreenMemory(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("ffmpeg or convert could not make the album");
  for (auto _ : state) {
    BenchApp b(benchRoot() + "/Folder", 480, 640);
    long before = peakKilobytes();
    b.tap(120, 60);  // the player, with the folder's picture
    b.tap(225, 20);  // the flip to the track list
    b.loop().advance(500);
    const NowPlayingScreen& np = b.app->nowPlaying;
    const NowPlayingArt& art = np.art;
    size_t bytes = held(np.infoBar) + held(np.trackRing.labels) + held(art.albumPicture) +
                   held(art.albumPictureSmall) + held(art.albumReflection) +
                   held(b.app->transition.blank);
    state.counters["heldKiB"] = static_cast<double>(bytes) / 1024;
    state.counters["peakRssAddedKiB"] = static_cast<double>(peakKilobytes() - before);
    handleEvent(*b.app, CloseEvent{});
  }
}
BENCHMARK(PlayerScreenMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
