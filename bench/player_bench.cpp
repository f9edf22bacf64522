// SPDX-License-Identifier: GPL-3.0-or-later
// The GStreamer player into "fakesink sync=true": the time from load and
// play to the "playing" command (goal under 100 ms), and the CPU a playing
// MP3 takes (goal under 3 % of one core), beside gst-play-1.0 playing the
// same file into the same sink in the same run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "platform/linux/gst_player.h"

using namespace kiv;

namespace {

constexpr const char* kSink = "fakesink sync=true";
constexpr int kSongSeconds = 6;

// A generated MP3 of kSongSeconds, made once per run.
const std::string& songFile() {
  static const std::string path = [] {
    std::string file = (std::filesystem::temp_directory_path() / "kiv-player-bench.mp3").string();
    std::string make =
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(kSongSeconds) +
        " -ac 2 -c:a libmp3lame -b:a 192k " + file;
    return std::system(make.c_str()) == 0 ? file : std::string();
  }();
  return path;
}

// The states the player posted since the last reset, to wait on.
class Waiter {
 public:
  Post post() {
    return [this](Event e) {
      auto* p = std::get_if<PlayerEvent>(&e);
      if (!p) return;
      std::lock_guard lock(mutex_);
      seen_.push_back(p->state);
      changed_.notify_all();
    };
  }
  bool waitFor(PlayerState state) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(kSongSeconds * 2), [&] {
      return std::find(seen_.begin(), seen_.end(), state) != seen_.end();
    });
  }
  void reset() {
    std::lock_guard lock(mutex_);
    seen_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PlayerState> seen_;
};

double cpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

void LoadAndPlayToPlaying(benchmark::State& state) {
  if (songFile().empty()) return state.SkipWithError("no ffmpeg to make the song");
  Waiter waiter;
  GstPlayer player(kSink);
  if (!player.open(waiter.post())) return state.SkipWithError(player.error().c_str());
  for (auto _ : state) {
    waiter.reset();
    auto start = std::chrono::steady_clock::now();
    player.load(songFile());
    player.play();
    if (!waiter.waitFor(PlayerState::Playing)) return state.SkipWithError("no playing state");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  player.close();
}
BENCHMARK(LoadAndPlayToPlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The whole song, in real time: CPU seconds per second of playing.
void CpuWhilePlayingBesideGstPlay(benchmark::State& state) {
  if (songFile().empty()) return state.SkipWithError("no ffmpeg to make the song");
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    Waiter waiter;
    GstPlayer player(kSink);
    if (!player.open(waiter.post())) return state.SkipWithError(player.error().c_str());
    player.load(songFile());
    player.play();
    if (!waiter.waitFor(PlayerState::Playing)) return state.SkipWithError("no playing state");
    double cpu = cpuSeconds(RUSAGE_SELF);
    auto start = std::chrono::steady_clock::now();
    waiter.waitFor(PlayerState::Ended);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ours = (cpuSeconds(RUSAGE_SELF) - cpu) / wall;
    player.close();

    double childCpu = cpuSeconds(RUSAGE_CHILDREN);
    start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      execlp("gst-play-1.0", "gst-play-1.0", "-q", "--no-interactive", "--audiosink", kSink,
             songFile().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return state.SkipWithError("no gst-play-1.0");
    // Its start-up is counted too: it plays the same song's length.
    theirs = (cpuSeconds(RUSAGE_CHILDREN) - childCpu) / wall;
  }
  state.counters["kiv_cpu_percent"] = ours * 100;
  state.counters["gst_play_cpu_percent"] = theirs * 100;
}
BENCHMARK(CpuWhilePlayingBesideGstPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
