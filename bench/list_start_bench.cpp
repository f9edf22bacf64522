// SPDX-License-Identifier: GPL-3.0-or-later
// The programs as a user runs them, over the 10,000-folder, 100,000-file
// tree with a warm song index: `kiv --list-songs`, and a headless start to
// its first frame, each against the plain walker run as a program, all in
// one run. With KIV_OLD_PROGRAM naming another build's kiv (the old way),
// that one runs beside this build's, on the same tree.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_tree.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double ms = -1;     // to the end, or to the first output line when asked
  double peakMB = 0;  // the whole run's
};

// Runs the program with its output in a pipe; with firstLine the time
// stops at the first byte it writes, and the rest is read to the end.
Run runProgram(std::vector<std::string> args, bool firstLine) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const Clock::time_point start = Clock::now();
  const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  Clock::time_point stop{};
  char buffer[1 << 16];
  for (ssize_t n; started == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;)
    if (n > 0 && firstLine && stop == Clock::time_point{}) stop = Clock::now();
  close(out[0]);
  if (started != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (stop == Clock::time_point{}) stop = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  run.ms = std::chrono::duration<double, std::milli>(stop - start).count();
  run.peakMB = usage.ru_maxrss / 1024.0;
  return run;
}

// A folder of the run's own, removed at exit.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/kiv-list-start-bench-XXXXXX";
    base = mkdtemp(pattern);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
  std::string base;
};

std::string scratch(const std::string& name) {
  static Scratch run;
  std::string folder = run.base + "/" + name;
  std::filesystem::create_directories(folder);
  return folder;
}

// This build's kiv, and the old way's where one is named.
std::vector<std::pair<std::string, std::string>> programs() {
  std::vector<std::pair<std::string, std::string>> list = {{"kiv", KIV_PROGRAM}};
  if (const char* old = std::getenv("KIV_OLD_PROGRAM"); old && *old) list.emplace_back("old", old);
  return list;
}

std::vector<std::string> listArgs(const std::string& program, const std::string& name) {
  return {program, "--list-songs", bench::tree().root(), "--cache-dir", scratch(name + "-cache")};
}

// The first frame is shown 80 ms of the program's virtual time after the
// start; the state line after it is the program's first output.
std::vector<std::string> startArgs(const std::string& program, const std::string& name) {
  const std::string script = scratch("script") + "/first-frame";
  std::ofstream(script) << "wait 100\nstate\nquit\n";
  return {program,       "--headless",
          "--size",      "480x640",
          "--root",      bench::tree().root(),
          "--state-dir", scratch(name + "-state"),
          "--cache-dir", scratch(name + "-cache"),
          "--script",    script};
}

// Each program's index made once the tree has settled, so every later
// search keeps every folder.
void warmIndexes() {
  static bool warm = [] {
    bench::tree();
    bench::waitUntilTheTreeHasSettled();
    for (auto& [name, program] : programs()) runProgram(listArgs(program, name), false);
    return true;
  }();
  (void)warm;
}

// Arg 0: `--list-songs`; 1: the start to the first frame. The best of the
// iterations of each program, taken in turn.
void ProgramsAgainstWalker(benchmark::State& state) {
  warmIndexes();
  const bool start = state.range(0) == 1;
  double walker = 1e9;
  std::vector<Run> best(programs().size(), Run{1e9, 0});
  for (auto _ : state) {
    Run w = runProgram({READDIR_WALKER_PROGRAM, bench::tree().root()}, false);
    if (w.ms < 0) return state.SkipWithError("the walker failed");
    walker = std::min(walker, w.ms);
    size_t i = 0;
    for (auto& [name, program] : programs()) {
      Run r = runProgram(start ? startArgs(program, name) : listArgs(program, name), start);
      if (r.ms < 0) return state.SkipWithError((name + " failed").c_str());
      best[i].ms = std::min(best[i].ms, r.ms);
      best[i].peakMB = std::max(best[i].peakMB, r.peakMB);
      ++i;
    }
  }
  state.counters["walker_ms"] = walker;
  size_t i = 0;
  for (auto& [name, program] : programs()) {
    state.counters[name + "_ms"] = best[i].ms;
    state.counters[name + "_peak_MB"] = best[i].peakMB;
    // The list as times faster than the walker; the start as a share of its time.
    state.counters[start ? name + "_over_walker" : "walker_over_" + name] =
        start ? best[i].ms / walker : walker / best[i].ms;
    ++i;
  }
}

BENCHMARK(ProgramsAgainstWalker)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
