// kiv-info over the 2,000-song corpus as one process, against a TagLib
// program printing the same fields and against the floor (open, pread the
// first 4 KiB and the last 128 bytes). The three run in turn in the same
// run, warm cache, output to a file; each figure is the best of the
// rounds. Also reports each program's peak resident memory and whether
// TagLib and kiv-info agree on title, artist and album.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "media_corpus.h"

namespace {

struct Run {
  double seconds = 0;
  long peakKb = 0;
};

// Runs program over every song with its output in outFile.
Run runOverCorpus(const char* program, const std::string& outFile) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const auto& song : bench::corpus().songs) argv.push_back(const_cast<char*>(song.path.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKb = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.seconds = -1;
  return r;
}

std::vector<std::string> tagFields(const std::string& file) {
  static const std::regex field("\"(title|artist|album)\":\"([^\"]*)\"");
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    for (auto m = std::sregex_iterator(line.begin(), line.end(), field); m != std::sregex_iterator(); ++m)
      out.push_back((*m)[1].str() + "=" + (*m)[2].str());
  return out;
}

void BM_KivInfoAgainstTagLibAndFloor(benchmark::State& state) {
  const std::string out = bench::corpus().folder + "/out";
  const char* programs[] = {KIV_INFO_PROGRAM, TAGLIB_INFO_PROGRAM, INFO_FLOOR_PROGRAM};
  for (const char* p : programs) runOverCorpus(p, out);  // warm the page cache and the libraries
  Run best[3];
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      Run r = runOverCorpus(programs[i], out + std::to_string(i));
      if (r.seconds < 0) {
        state.SkipWithError("a program failed");
        return;
      }
      if (best[i].seconds == 0 || r.seconds < best[i].seconds) best[i].seconds = r.seconds;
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
  state.counters["tag_fields_differ"] = tagFields(out + "0") == tagFields(out + "1") ? 0 : 1;
}
BENCHMARK(BM_KivInfoAgainstTagLibAndFloor)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
