// SPDX-License-Identifier: GPL-3.0-or-later
// Song search over a generated tree of 10,000 folders and 100,000 files
// (3 levels, most files .mp3): `kiv --list-songs` without the song index
// and with a warm one, against a plain C walker (readdir with d_type, no
// stat, one sort) and against `find | sort -f`.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_tree.h"
#include "readdir_walk.h"
#include "library/list_commands.h"
#include "library/song_index.h"

namespace {

using bench::tree;

// --- benchmarks ------------------------------------------------------------

// A song index of the tree in a folder of its own, written by a search
// made once the tree has settled, so the next search keeps every folder.
const std::string& warmIndex() {
  static std::string file = [] {
    char pattern[] = "/tmp/kiv-song-index-XXXXXX";
    std::string index = std::string(mkdtemp(pattern)) + "/" + kiv::SongIndexFileName;
    tree();
    bench::waitUntilTheTreeHasSettled();
    std::ofstream sink("/dev/null");
    kiv::listSongsCommand(tree().root(), sink, sink, '\n', index);
    return index;
  }();
  return file;
}

int listSongs(const std::string& index) {
  static std::ofstream sink("/dev/null");
  return kiv::listSongsCommand(tree().root(), sink, sink, '\n', index);
}

// Arg 0: no index, every folder read; 1: a warm index.
void BM_ListSongs(benchmark::State& state) {
  const std::string index = state.range(0) ? warmIndex() : std::string();
  for (auto _ : state) {
    if (listSongs(index) != 0) state.SkipWithError("list-songs failed");
  }
  state.counters["folders"] = tree().folders();
}

// The two in turn, in the same run: how many times the walker's time the
// search with a warm index takes.
void BM_WarmIndexAgainstWalker(benchmark::State& state) {
  FILE* sink = fopen("/dev/null", "w");
  const std::string& index = warmIndex();
  double walker = 1e9, indexed = 1e9;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    referenceWalk(tree().root().c_str(), sink);
    auto t1 = std::chrono::steady_clock::now();
    listSongs(index);
    auto t2 = std::chrono::steady_clock::now();
    walker = std::min(walker, std::chrono::duration<double, std::milli>(t1 - t0).count());
    indexed = std::min(indexed, std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  fclose(sink);
  state.counters["walker_ms"] = walker;
  state.counters["indexed_ms"] = indexed;
  state.counters["walker_over_indexed"] = walker / indexed;
}

void BM_ReferenceWalker(benchmark::State& state) {
  const std::string& root = tree().root();
  FILE* sink = fopen("/dev/null", "w");
  size_t songs = 0;
  for (auto _ : state) songs = referenceWalk(root.c_str(), sink);
  fclose(sink);
  state.counters["songs"] = static_cast<double>(songs);
}

void BM_FindSort(benchmark::State& state) {
  // The tree's path is our own mkdtemp name: nothing in it needs quoting.
  std::string command = "find '" + tree().root() + "' -iname '*.mp3' | sort -f > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("find | sort failed");
  }
}

long maxResidentKb() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Peak memory of one search, measured in a fresh child so that earlier
// runs do not hide it: the peak, and how much the search added to it.
void BM_ListSongsPeakMemory(benchmark::State& state) {
  const std::string& root = tree().root();
  long peak = 0, growth = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe failed");
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      long before = maxResidentKb();
      std::ofstream sink("/dev/null");
      kiv::listSongsCommand(root, sink, sink, '\n', state.range(0) ? warmIndex() : std::string());
      long figures[2] = {maxResidentKb(), maxResidentKb() - before};
      ssize_t written = write(fds[1], figures, sizeof figures);
      _exit(written == sizeof figures ? 0 : 1);
    }
    close(fds[1]);
    long figures[2] = {0, 0};
    if (read(fds[0], figures, sizeof figures) != sizeof figures) state.SkipWithError("no figures");
    close(fds[0]);
    waitpid(child, nullptr, 0);
    peak = figures[0], growth = figures[1];
  }
  state.counters["peak_rss_MB"] = peak / 1024.0;
  state.counters["search_growth_MB"] = growth / 1024.0;
}

BENCHMARK(BM_ReferenceWalker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_ListSongs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_WarmIndexAgainstWalker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_FindSort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_ListSongsPeakMemory)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
