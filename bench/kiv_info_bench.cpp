// SPDX-License-Identifier: GPL-3.0-or-later
// kiv-info over the 2,000-song corpus as one process, against a TagLib
// program printing the same fields and against the floor (open, pread the
// first 4 KiB and the last 128 bytes). The three run in turn in the same
// run, warm cache, output to a file; each figure is the best of the
// rounds. Also reports each program's peak resident memory and whether
// TagLib and kiv-info agree on title, artist and album.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "media_corpus.h"
#include "info_runs.h"

namespace {

// Runs program over every song with its output in outFile.
bench::Run runOverCorpus(const char* program, const std::string& outFile) {
  std::vector<std::string> songs;
  for (const auto& song : bench::corpus().songs) songs.push_back(song.path);
  return bench::runOver(program, songs, outFile);
}

void BM_KivInfoAgainstTagLibAndFloor(benchmark::State& state) {
  const std::string out = bench::corpus().folder + "/out";
  const char* programs[] = {KIV_INFO_PROGRAM, TAGLIB_INFO_PROGRAM, INFO_FLOOR_PROGRAM};
  for (const char* p : programs) runOverCorpus(p, out);  // warm the page cache and the libraries
  bench::Run best[3];
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      bench::Run r = runOverCorpus(programs[i], out + std::to_string(i));
      if (r.seconds < 0) {
        state.SkipWithError("a program failed");
        return;
      }
      if (best[i].seconds < 0 || r.seconds < best[i].seconds) best[i].seconds = r.seconds;
      best[i].peakKb = std::max(best[i].peakKb, r.peakKb);
    }
  }
  state.counters["kiv_ms"] = best[0].seconds * 1000;
  state.counters["taglib_ms"] = best[1].seconds * 1000;
  state.counters["floor_ms"] = best[2].seconds * 1000;
  state.counters["taglib_over_kiv"] = best[1].seconds / best[0].seconds;
  state.counters["kiv_over_floor"] = best[0].seconds / best[2].seconds;
  state.counters["kiv_peak_MB"] = best[0].peakKb / 1024.0;
  state.counters["taglib_peak_MB"] = best[1].peakKb / 1024.0;
  state.counters["tag_fields_differ"] =
      bench::tagFields(out + "0") == bench::tagFields(out + "1") ? 0 : 1;
}
BENCHMARK(BM_KivInfoAgainstTagLibAndFloor)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
