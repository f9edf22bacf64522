// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file grown to 40,000 values (about 950 KB): reading it at a
// start, and a start with one change put on storage as a run's first write
// does. The file lives in a temporary folder, made once and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/reg_file_store.h"

namespace {

constexpr int kValues = 40000;
constexpr const char* kKey = "Software\\Wex\\KIV";

class BenchFile {
 public:
  BenchFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kiv-settings-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wex\\KIV]\n";
    char line[64];
    for (int i = 0; i < kValues; ++i) {
      // Every fourth a short string, the rest numbers, as a long-lived file holds them.
      if (i % 4 == 0)
        std::snprintf(line, sizeof line, "\"Value%05d\"=\"text %d\"\n", i, i);
      else
        std::snprintf(line, sizeof line, "\"Value%05d\"=dword:%08x\n", i, i);
      text += line;
    }
    original_ = text;
    reset();
  }
  ~BenchFile() { std::filesystem::remove_all(folder_); }
  std::string path() const { return folder_ + "/settings.reg"; }
  void reset() const { std::ofstream(path(), std::ios::binary) << original_; }
  size_t bytes() const { return original_.size(); }

 private:
  std::string folder_, original_;
};

const BenchFile& benchFile() {
  static BenchFile file;
  return file;
}

void LoadSettingsFile(benchmark::State& state) {
  const BenchFile& file = benchFile();
  for (auto _ : state) {
    kiv::RegFileStore store(file.path());
    benchmark::DoNotOptimize(store.damagedLines());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes()));
}
BENCHMARK(LoadSettingsFile)->Unit(benchmark::kMillisecond);

void LoadAndFlushOneChange(benchmark::State& state) {
  const BenchFile& file = benchFile();
  for (auto _ : state) {
    kiv::RegFileStore store(file.path());
    store.writeNumber(kKey, "MusicVolume", static_cast<uint32_t>(state.iterations()), 4);
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  file.reset();
}
BENCHMARK(LoadAndFlushOneChange)->Unit(benchmark::kMillisecond);

// Each later write of the same run: the file is read again and the change laid over it.
void FlushOneChange(benchmark::State& state) {
  const BenchFile& file = benchFile();
  kiv::RegFileStore store(file.path());
  uint32_t volume = 0;
  for (auto _ : state) {
    store.writeNumber(kKey, "MusicVolume", ++volume % 101, 4);
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  file.reset();
}
BENCHMARK(FlushOneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
