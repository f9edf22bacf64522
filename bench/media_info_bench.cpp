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

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int Folders = 200;
constexpr int SongsPerFolder = 10;
constexpr size_t CoverSize = 200 * 1024;
constexpr int FramesPerSong = 480;  // about 12.5 s

void append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
void appendText(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }
Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }
Bytes synchsafe(uint32_t v) {
  return {uint8_t(v >> 21 & 0x7F), uint8_t(v >> 14 & 0x7F), uint8_t(v >> 7 & 0x7F), uint8_t(v & 0x7F)};
}

Bytes frame(const std::string& id, const Bytes& body) {
  Bytes out;
  appendText(out, id);
  append(out, be32(static_cast<uint32_t>(body.size())));
  append(out, {0, 0});
  append(out, body);
  return out;
}
Bytes text(const std::string& s) {
  Bytes out{0};
  appendText(out, s);
  return out;
}

// Entropy-coded JPEG data never holds FF followed by anything but 00.
Bytes jpegLikeCover(std::mt19937& random) {
  Bytes out{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  while (out.size() < CoverSize - 2) {
    auto b = static_cast<uint8_t>(random());
    out.push_back(b);
    if (b == 0xFF) out.push_back(0x00);
  }
  append(out, {0xFF, 0xD9});
  return out;
}

Bytes id3Tag(int song, bool cover, std::mt19937& random) {
  Bytes frames;
  append(frames, frame("TIT2", text("Song number " + std::to_string(song))));
  append(frames, frame("TPE1", text("Some Artist")));
  append(frames, frame("TALB", text("Album " + std::to_string(song / SongsPerFolder))));
  append(frames, frame("TRCK", text(std::to_string(song % SongsPerFolder + 1) + "/10")));
  if (cover) {
    Bytes body{0};
    appendText(body, "image/jpeg");
    append(body, {0, 3, 0});
    append(body, jpegLikeCover(random));
    append(frames, frame("APIC", body));
  }
  frames.resize(frames.size() + 1024, 0);  // padding, as taggers leave it
  Bytes tag{'I', 'D', '3', 3, 0, 0};
  append(tag, synchsafe(static_cast<uint32_t>(frames.size())));
  append(tag, frames);
  return tag;
}

// MPEG-1 layer III at 44100 Hz; VBR songs start with a Xing frame.
Bytes audio(bool vbr, std::mt19937& random) {
  const uint32_t headers[3] = {0xFFFB9000, 0xFFFBA000, 0xFFFBB000};  // 128, 160, 192 kbit/s
  const int lengths[3] = {417, 522, 626};
  Bytes out;
  for (int i = 0; i < FramesPerSong + (vbr ? 1 : 0); ++i) {
    int kind = vbr ? static_cast<int>(random() % 3) : 0;
    Bytes f(lengths[kind], 0x55);
    Bytes h = be32(headers[kind]);
    std::copy(h.begin(), h.end(), f.begin());
    if (vbr && i == 0) {
      Bytes xing = {'X', 'i', 'n', 'g', 0, 0, 0, 1};
      append(xing, be32(FramesPerSong));
      std::copy(xing.begin(), xing.end(), f.begin() + 36);
    }
    append(out, f);
  }
  return out;
}

Bytes id3v1() {
  Bytes out{'T', 'A', 'G'};
  appendText(out, "Old title");
  out.resize(128, 0);
  return out;
}

struct Song {
  std::string path;
  uint64_t tagBytes;  // ID3v2 tag plus the ID3v1 tag
};

struct Corpus {
  std::string folder;
  std::vector<Song> songs;

  Corpus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::mt19937 random(4);
    for (int f = 0; f < Folders; ++f) {
      std::string album = folder + "/Album " + std::to_string(f);
      std::filesystem::create_directory(album);
      for (int s = 0; s < SongsPerFolder; ++s) {
        int n = f * SongsPerFolder + s;
        Bytes tag = id3Tag(n, s == 0, random);
        Bytes file = tag;
        append(file, audio(n % 2 == 1, random));
        bool v1 = n % 3 == 0;
        if (v1) append(file, id3v1());
        Song song{album + "/" + std::to_string(s + 1) + " Song.mp3", tag.size() + (v1 ? 128 : 0)};
        std::ofstream(song.path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        songs.push_back(song);
      }
    }
  }
  ~Corpus() { std::filesystem::remove_all(folder); }
};

Corpus& corpus() {
  static Corpus c;
  return c;
}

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
  runOverCorpus(state, [&](const std::string& path) { readWithKiv(*reader, path); }, true);
}

void BM_KivMediaInfoReader(benchmark::State& state) { runKivOverCorpus(state, kiv::DefaultCodePage); }

// The same with the tag texts read through a code page converter.
void BM_KivMediaInfoReaderInCodePage(benchmark::State& state) {
  runKivOverCorpus(state, static_cast<uint32_t>(state.range(0)));
}

void BM_TagLibFileRef(benchmark::State& state) {
  runOverCorpus(state, readWithTagLib, false);
}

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
