// Start-up to the first showing, and an idle tick of the frame timer, on the
// headless platform (the same program, no screen).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/app.h"
#include "app/timers.h"
#include "app/window_proc.h"
#include "platform/headless/headless_platform.h"

using namespace kiv;

namespace {

AppPaths benchPaths() {
  AppPaths p;
  p.stateDir = std::filesystem::temp_directory_path();
  p.rootFolder = p.stateDir;
  return p;
}

void StartToFirstShow(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessPlatform platform({});
    App app(platform, benchPaths());
    platform.loop().setHandler([&app](const Event& e) { handleEvent(app, e); });
    handleEvent(app, CreateEvent{});
    benchmark::DoNotOptimize(app.lifecycle.firstShowPending);
    state.PauseTiming();
    handleEvent(app, CloseEvent{});
    state.ResumeTiming();
  }
}
BENCHMARK(StartToFirstShow)->Unit(benchmark::kMicrosecond);

void IdleFrameTick(benchmark::State& state) {
  HeadlessPlatform platform({});
  App app(platform, benchPaths());
  platform.loop().setHandler([&app](const Event& e) { handleEvent(app, e); });
  handleEvent(app, CreateEvent{});
  onTimer(app, TimerFrame);  // the first tick draws the shown screen
  for (auto _ : state) onTimer(app, TimerFrame);
  handleEvent(app, CloseEvent{});
}
BENCHMARK(IdleFrameTick);

}  // namespace

BENCHMARK_MAIN();
