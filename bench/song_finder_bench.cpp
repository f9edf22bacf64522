// SPDX-License-Identifier: GPL-3.0-or-later
// The song list's text search over 100,000 synthetic songs (1,000 artists,
// 10 albums each, 10 songs an album) with their cached titles, albums and
// artists: the time of one keystroke, the shown list's copy of the matches
// included, as the user types a word letter by letter (each keystroke
// narrows the last matches), a first letter (every song scanned), and a
// second word; the index's own memory as the counter indexBytes (goal:
// under 16 ms a keystroke, under 10 MB).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "library/path_list.h"
#include "library/song_finder.h"

namespace {

using namespace kiv;

constexpr int Artists = 1000, AlbumsEach = 10, SongsEach = 10;

const std::vector<std::string>& words() {
  static const std::vector<std::string> w = {
      "love",  "night", "Café",   "heart", "dance", "Straße", "river", "Noël",   "fire", "blue",
      "dream", "road",  "señor",  "light", "queen", "crying", "gold",  "summer", "rain", "Björk",
      "storm", "moon",  "Ørsted", "city",  "angel", "stone",  "time",  "Éclair", "wild", "sky"};
  return w;
}

std::string phrase(std::mt19937& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += words()[random() % words().size()];
  }
  return out;
}

struct Library {
  PathList songs;
  std::vector<std::string> titles;  // per song, as the folders' cache files hold them
  std::vector<FolderNames> folders;
};

const Library& library() {
  static const Library lib = [] {
    Library l;
    std::mt19937 random(7);
    for (int a = 0; a < Artists; ++a) {
      const std::string artist = "Artist " + std::to_string(a) + " " + phrase(random, 1);
      for (int b = 0; b < AlbumsEach; ++b) {
        const std::string album = phrase(random, 2) + " " + std::to_string(b);
        l.folders.push_back({album, artist});
        const std::string folder = "/home/user/Music/" + artist + "/" + album;
        for (int s = 0; s < SongsEach; ++s) {
          const std::string title = phrase(random, 3);
          l.songs.push_back(folder + "/" + std::to_string(s + 1) + " " + title + ".mp3");
          // Half the titles differ from the file's name.
          l.titles.push_back(s % 2 ? title : phrase(random, 2));
        }
      }
    }
    return l;
  }();
  return lib;
}

// The cached tags, from memory: the benchmark measures the search, not the disk.
void tagsOf(const std::string&, FolderNames& names, std::vector<TrackRow>& titles) {
  static size_t next = 0;
  const Library& l = library();
  const size_t folder = next++ % l.folders.size();
  names = l.folders[folder];
  titles.clear();
  for (int s = 0; s < SongsEach; ++s) titles.push_back({l.titles[folder * SongsEach + s], 0});
}

// What the song list then shows: a list of the matching paths.
size_t showMatches(const std::vector<uint32_t>& rows) {
  const PathList& songs = library().songs;
  PathList shown;
  size_t bytes = 0;
  for (uint32_t row : rows) bytes += songs[row].size();
  shown.reserve(rows.size(), bytes);
  for (uint32_t row : rows) shown.push_back(songs[row]);
  return shown.size();
}

SongFinder& builtFinder() {
  static SongFinder finder = [] {
    SongFinder f;
    f.build(library().songs, tagsOf);
    return f;
  }();
  return finder;
}

// Each iteration types the whole text a letter at a time; "keystroke" is
// the time of one, in seconds.
void typeLetters(benchmark::State& state, const std::string& text) {
  SongFinder& finder = builtFinder();
  size_t shown = 0;
  for (auto _ : state) {
    finder.find("");
    for (size_t n = 1; n <= text.size(); ++n) shown = showMatches(finder.find(text.substr(0, n)));
    benchmark::DoNotOptimize(shown);
  }
  state.counters["keystroke"] = benchmark::Counter(
      static_cast<double>(text.size()) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["matches"] = static_cast<double>(shown);
  state.counters["indexBytes"] = static_cast<double>(finder.bytesHeld());
}

void BM_TypeAWord(benchmark::State& state) { typeLetters(state, "crying"); }
void BM_TypeTwoWords(benchmark::State& state) { typeLetters(state, "cafe storm"); }

// The worst keystroke: a first letter that nearly every song holds.
void BM_FirstLetter(benchmark::State& state) {
  SongFinder& finder = builtFinder();
  size_t shown = 0;
  for (auto _ : state) {
    finder.find("");
    shown = showMatches(finder.find("e"));
    benchmark::DoNotOptimize(shown);
  }
  state.counters["matches"] = static_cast<double>(shown);
}

// A word that matches nothing, typed afresh (pasted): every song scanned.
void BM_PastedWordWithoutMatches(benchmark::State& state) {
  SongFinder& finder = builtFinder();
  for (auto _ : state) {
    finder.find("");
    benchmark::DoNotOptimize(finder.find("zzqx").size());
  }
}

void BM_BuildIndex(benchmark::State& state) {
  for (auto _ : state) {
    SongFinder finder;
    finder.build(library().songs, tagsOf);
    benchmark::DoNotOptimize(finder.songCount());
    state.counters["indexBytes"] = static_cast<double>(finder.bytesHeld());
  }
}

BENCHMARK(BM_TypeAWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeTwoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PastedWordWithoutMatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
