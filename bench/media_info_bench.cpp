// SPDX-License-Identifier: GPL-3.0-or-later
// Files per second for open + durationMs + readTags over a generated library
// of 2,000 songs in 200 folders (CBR and VBR, one song per folder with a
// 200 KB cover), warm cache, next to TagLib's FileRef with audio properties;
// then with the tag texts read in code pages 1251 and 932.
// Also reports the bytes each reader fetches from the files (/proc/self/io),
// and how long open takes on a damaged file: a tag followed by 10 MB of frame
// syncs that never pair up.
#include <benchmark/benchmark.h>
#include <fileref.h>
#include <tag.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "media/media_info_reader.h"
#include "media_corpus.h"

namespace {

using bench::append;
using bench::be32;
using bench::Bytes;
using bench::corpus;
using bench::Song;

// Bytes this process has read through read-like system calls.
uint64_t bytesReadSoFar() {
  std::FILE* io = std::fopen("/proc/self/io", "r");
  if (io == nullptr) return 0;
  unsigned long long rchar = 0;
  if (std::fscanf(io, "rchar: %llu", &rchar) != 1) rchar = 0;
  std::fclose(io);
  return rchar;
}

void readWithKiv(kiv::MediaInfoReader& reader, const std::string& path) {
  std::lock_guard hold(reader.objectLock());
  reader.open(path);
  benchmark::DoNotOptimize(reader.durationMs());
  kiv::TrackInfo info;
  reader.readTags(info, false, {});
  benchmark::DoNotOptimize(info.title.data());
  reader.close();
}

void readWithTagLib(const std::string& path) {
  TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
  if (file.audioProperties() != nullptr)
    benchmark::DoNotOptimize(file.audioProperties()->lengthInMilliseconds());
  if (file.tag() != nullptr) {
    TagLib::String title = file.tag()->title();
    benchmark::DoNotOptimize(title.size());
  }
}

template <typename Read>
void measureBytes(benchmark::State& state, Read read, bool perSong) {
  const auto& songs = corpus().songs;
  uint64_t probe = bytesReadSoFar();
  uint64_t overhead = bytesReadSoFar() - probe;
  uint64_t total = 0;
  int64_t worstBeyondTag = 0;
  for (const Song& song : songs) {
    uint64_t before = bytesReadSoFar();
    read(song.path);
    uint64_t used = bytesReadSoFar() - before - overhead;
    total += used;
    worstBeyondTag = std::max(worstBeyondTag, int64_t(used) - int64_t(song.tagBytes));
  }
  state.counters["bytes_per_file"] = double(total) / double(songs.size());
  if (perSong) state.counters["max_bytes_beyond_tags"] = double(worstBeyondTag);
}

template <typename Read>
void runOverCorpus(benchmark::State& state, Read read, bool perSong) {
  const auto& songs = corpus().songs;
  for (const Song& song : songs) read(song.path);  // warm the page cache
  measureBytes(state, read, perSong);
  size_t next = 0;
  for (auto _ : state) {
    read(songs[next].path);
    next = next + 1 == songs.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void runKivOverCorpus(benchmark::State& state, uint32_t codePage) {
  auto reader = kiv::createSharedReader();
  if (!reader->setTagCodePage(codePage)) state.SkipWithError("code page not supported");
  runOverCorpus(
      state, [&](const std::string& path) { readWithKiv(*reader, path); }, true);
}

void BM_KivMediaInfoReader(benchmark::State& state) { runKivOverCorpus(state, kiv::DefaultCodePage); }

// The same with the tag texts read through a code page converter.
void BM_KivMediaInfoReaderInCodePage(benchmark::State& state) {
  runKivOverCorpus(state, static_cast<uint32_t>(state.range(0)));
}

void BM_TagLibFileRef(benchmark::State& state) { runOverCorpus(state, readWithTagLib, false); }

// A header every four bytes; a frame length on (417) is never one.
void BM_KivUnpairedSyncs(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kiv-syncs-XXXXXX").string();
  std::string folder = mkdtemp(pattern.data());
  std::string path = folder + "/damaged.mp3";
  Bytes file{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
  file.resize(20, 0);
  while (file.size() < 10'000'000) append(file, be32(0xFFFB9000));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  auto reader = kiv::createSharedReader();
  for (auto _ : state) readWithKiv(*reader, path);
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_KivMediaInfoReader)->MinTime(2.0);
BENCHMARK(BM_KivMediaInfoReaderInCodePage)->ArgName("code_page")->Arg(1251)->Arg(932)->MinTime(2.0);
BENCHMARK(BM_KivUnpairedSyncs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagLibFileRef)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
