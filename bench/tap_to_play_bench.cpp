// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program with the real GStreamer player into "fakesink sync=true":
// from the tap on a song in the song list to the "playing" command the
// player posts (goal under 100 ms). The position timer, which "playing"
// starts and every new song stops first, marks the moment.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "context/app.h"
#include "app/timers.h"
#include "app/window_proc.h"
#include "platform/headless/headless_platform.h"

using namespace kiv;

namespace {

// A root with one album of one generated MP3, made once per run.
const std::string& benchRoot() {
  static const std::string root = [] {
    auto dir = std::filesystem::temp_directory_path() / "kiv-tap-bench";
    std::filesystem::create_directories(dir / "Album");
    std::string make =
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=30 -ac 2 "
        "-c:a libmp3lame -b:a 192k \"" +
        (dir / "Album/01 Song.mp3").string() + "\"";
    return std::system(make.c_str()) == 0 ? dir.string() : std::string();
  }();
  return root;
}

bool positionTimerRunning(HeadlessPlatform& platform) {
  for (uint32_t id : platform.loop().runningTimers())
    if (id == TimerPosition) return true;
  return false;
}

void TapToPlaying(benchmark::State& state) {
  if (benchRoot().empty()) return state.SkipWithError("ffmpeg could not make the song");
  PlatformOptions options;
  options.width = 240;
  options.height = 320;
  options.audioSink = "fakesink sync=true";
  HeadlessPlatform platform(options);
  AppPaths paths;
  paths.stateDir = std::filesystem::temp_directory_path();
  paths.rootFolder = benchRoot();
  App app(platform, paths);
  platform.loop().setHandler([&app](const Event& e) { handleEvent(app, e); });
  handleEvent(app, CreateEvent{});
  HeadlessMessageLoop& loop = platform.virtualLoop();
  loop.advance(200);
  const int songRowY = 60;  // the first row of the song list at scale 1
  for (auto _ : state) {
    loop.deliver(PointerEvent{PointerPhase::Down, 120, songRowY});
    loop.advance(40);  // a tap lasts at least 31 ms
    auto start = std::chrono::steady_clock::now();
    loop.deliver(PointerEvent{PointerPhase::Up, 120, songRowY});
    while (!positionTimerRunning(platform) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      loop.advance(1);
    auto took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(took).count());
    if (!positionTimerRunning(platform)) return state.SkipWithError("no \"playing\" within 5 s");
  }
  handleEvent(app, CloseEvent{});
}
BENCHMARK(TapToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
