// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first showing (the first presented frame), and an idle
// tick of the frame timer, on the headless platform (the same program, no
// screen), with the generated 10,000-folder, 100,000-file tree as the root:
// without the song index (arg 0), with a warm one (arg 1), and with an
// empty root (arg 2). Then the whole program's peak resident memory at
// 480x640 over that root: showing the song list, playing a song, and in the
// folder browser; and what the largest holders take inside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "context/app.h"
#include "app/timers.h"
#include "app/window_proc.h"
#include "bench_tree.h"
#include "program_peak.h"
#include "library/song_index.h"
#include "platform/headless/headless_platform.h"

using namespace kiv;

namespace {

std::string benchFolder(const char* name) {
  static std::string base = [] {
    char pattern[] = "/tmp/kiv-startup-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  std::string folder = base + "/" + name;
  std::filesystem::create_directories(folder);
  return folder;
}

enum RootCase { NoIndex = 0, WarmIndex = 1, EmptyRoot = 2 };

AppPaths benchPaths(RootCase c) {
  AppPaths p;
  p.stateDir = benchFolder("state");
  p.cacheDir = benchFolder("cache");
  p.rootFolder = c == EmptyRoot ? benchFolder("empty") : bench::tree().root();
  return p;
}

struct StartedApp {
  explicit StartedApp(RootCase c) : platform({}), app(platform, benchPaths(c)) {
    if (c == WarmIndex) app.library.songIndexFile = app.paths.cacheDir + "/" + SongIndexFileName;
    platform.loop().setHandler([this](const Event& e) { handleEvent(app, e); });
  }
  HeadlessPlatform platform;
  App app;
};

void warmTheIndex() {
  bench::tree();
  bench::waitUntilTheTreeHasSettled();
  StartedApp s(WarmIndex);
  handleEvent(s.app, CreateEvent{});
  handleEvent(s.app, CloseEvent{});
}

void StartToFirstShow(benchmark::State& state) {
  auto c = static_cast<RootCase>(state.range(0));
  if (c == WarmIndex) warmTheIndex();
  for (auto _ : state) {
    StartedApp s(c);
    handleEvent(s.app, CreateEvent{});
    benchmark::DoNotOptimize(s.app.lifecycle.firstShowPending);
    state.PauseTiming();
    handleEvent(s.app, CloseEvent{});
    state.ResumeTiming();
  }
}

void IdleFrameTick(benchmark::State& state) {
  StartedApp s(NoIndex);
  handleEvent(s.app, CreateEvent{});
  onTimer(s.app, TimerFrame);  // the first tick draws the shown screen
  for (auto _ : state) onTimer(s.app, TimerFrame);
  handleEvent(s.app, CloseEvent{});
}

// The program itself, run headless by a script: arg 0 shows the song list,
// 1 also plays its first song, 2 goes back to the folder browser. Each
// starts with a warm index, warmed by the program too: a child starts with
// its parent's peak, so this runs before the in-process cases grow this
// process; parent_MB is that floor.
void ProgramPeakMemory(benchmark::State& state) {
  bench::tree();
  bench::waitUntilTheTreeHasSettled();
  std::string cache = benchFolder("cache"), dir = benchFolder("program");
  bench::programPeakKb({KIV_PROGRAM, "--list-songs", bench::tree().root(), "--cache-dir", cache});
  std::string script = dir + "/script";
  {
    std::ofstream out(script);
    out << "wait 700\n";
    if (state.range(0) == 1) out << "tap 100 60\nwait 2000\n";
    if (state.range(0) == 2) out << "tap 20 290\nwait 700\n";
    out << "quit\n";
  }
  long peakKb = 0;
  for (auto _ : state) {
    peakKb = bench::programPeakKb({KIV_PROGRAM, "--headless", "--size", "480x640", "--root",
                                   bench::tree().root(), "--state-dir", dir, "--cache-dir", cache,
                                   "--script", script});
    if (peakKb < 0) return state.SkipWithError("kiv failed");
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["peak_MB"] = peakKb / 1024.0;
  state.counters["parent_MB"] = self.ru_maxrss / 1024.0;
}

size_t surfaceBytes(const Surface& s) {
  return s.pixels.capacity() * sizeof(uint16_t) + s.alpha.capacity();
}

// The largest holders after a start on the tree, in MB.
void MemoryHolders(benchmark::State& state) {
  StartedApp s(WarmIndex);
  handleEvent(s.app, CreateEvent{});
  for (auto _ : state) benchmark::DoNotOptimize(s.app.library.RootSongCount);
  const Skin& k = s.app.skin;
  size_t skin = 0;
  for (const Surface* p : {&k.barBackground,
                           &k.play,
                           &k.pause,
                           &k.forward,
                           &k.backward,
                           &k.pressed,
                           &k.repeat,
                           &k.shuffle,
                           &k.volumeKnob,
                           &k.seekKnob,
                           &k.upperButtons,
                           &k.defaultAlbumPicture,
                           &k.defaultAlbumPictureSmall,
                           &k.playingMarker,
                           &k.pausedMarker,
                           &k.volumeOn,
                           &k.volumeOff,
                           &k.seekOn,
                           &k.seekOff,
                           &k.flowPlay,
                           &k.flowPause,
                           &k.flowInfo,
                           &k.flowPressed,
                           &k.trackListBackground,
                           &k.folderListBackground,
                           &k.bottomButton,
                           &k.subfolderMarker,
                           &k.statusIcons,
                           &k.transportBarBackground,
                           &k.listBarBackground,
                           &k.creditLine})
    skin += surfaceBytes(*p);
  size_t ring = 0;
  for (const Surface& label : s.app.lists.ring.labels) ring += surfaceBytes(label);
  constexpr double MB = 1024.0 * 1024.0;
  state.counters["songs"] = s.app.library.RootSongCount;
  state.counters["song_list_MB"] = s.app.library.RootSongList.bytesHeld() / MB;
  state.counters["skin_MB"] = skin / MB;
  state.counters["song_ring_MB"] = ring / MB;
  handleEvent(s.app, CloseEvent{});
}

BENCHMARK(ProgramPeakMemory)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartToFirstShow)
    ->Arg(NoIndex)
    ->Arg(WarmIndex)
    ->Arg(EmptyRoot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(IdleFrameTick);
BENCHMARK(MemoryHolders)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(std::filesystem::path(benchFolder("state")).parent_path());
  return 0;
}
