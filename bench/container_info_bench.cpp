// SPDX-License-Identifier: GPL-3.0-or-later
// kiv-info over 2,000 FLAC, Ogg Vorbis, Opus and MP4 songs (a fifth with a
// 200 KB cover; make_format_corpus.py) as one process, against the TagLib
// program printing the same fields and against the floor that opens each
// file and preads only the headers each format makes a reader step over
// (container_floor.c). The three run in turn,
// warm cache, output to a file; each figure is the best of the rounds.
// Also reports the bytes each program reads per file (its read and pread
// calls, from /proc/PID/io, less a run over no file) and whether kiv-info
// and TagLib agree on title, artist and album.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "info_runs.h"

namespace {

struct Corpus {
  std::string folder;
  std::vector<std::string> songs;

  Corpus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::string list = folder + "/songs";
    std::string command = std::string(CORPUS_SCRIPT) + " '" + folder + "/music' > '" + list + "'";
    if (std::system(command.c_str()) != 0) std::abort();
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) songs.push_back(line);
  }
  ~Corpus() { std::filesystem::remove_all(folder); }
};

Corpus& corpus() {
  static Corpus c;
  return c;
}

void BM_KivInfoOverTheNewFormats(benchmark::State& state) {
  const Corpus& c = corpus();
  const std::string out = c.folder + "/out";
  const char* programs[] = {KIV_INFO_PROGRAM, TAGLIB_INFO_PROGRAM, CONTAINER_FLOOR_PROGRAM};
  // A file that exists but is no song: what a run costs without the songs.
  const std::vector<std::string> none = {c.folder + "/songs"};
  long long perFile[3];
  for (int i = 0; i < 3; ++i) {
    bench::runOver(programs[i], c.songs, out);  // warm the page cache and the libraries
    double empty = double(bench::runOver(programs[i], none, out).readBytes);
    perFile[i] = static_cast<long long>(
        (double(bench::runOver(programs[i], c.songs, out).readBytes) - empty) / double(c.songs.size()));
  }
  double best[3] = {0, 0, 0};
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      bench::Run r = bench::runOver(programs[i], c.songs, out + std::to_string(i));
      if (r.seconds < 0) {
        state.SkipWithError("a program failed");
        return;
      }
      if (best[i] == 0 || r.seconds < best[i]) best[i] = r.seconds;
    }
  }
  state.counters["kiv_ms"] = best[0] * 1000;
  state.counters["taglib_ms"] = best[1] * 1000;
  state.counters["floor_ms"] = best[2] * 1000;
  state.counters["taglib_over_kiv"] = best[1] / best[0];
  state.counters["kiv_over_floor"] = best[0] / best[2];
  state.counters["kiv_bytes_per_file"] = double(perFile[0]);
  state.counters["taglib_bytes_per_file"] = double(perFile[1]);
  state.counters["floor_bytes_per_file"] = double(perFile[2]);
  state.counters["tag_fields_differ"] =
      bench::tagFields(out + "0") == bench::tagFields(out + "1") ? 0 : 1;
}
BENCHMARK(BM_KivInfoOverTheNewFormats)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
