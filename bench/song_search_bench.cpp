// Song search over a generated tree of 10,000 folders and 100,000 files
// (3 levels, most files .mp3): `kiv --list-songs` against a plain C walker
// (readdir with d_type, no stat, one sort) and against `find | sort -f`.
// The tree lives in a temporary folder, made once and removed at exit.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/list_commands.h"

namespace {

constexpr int kTopFolders = 10, kMiddlePerTop = 9, kLeavesPerMiddle = 110, kFilesPerFolder = 10;

void makeFiles(const std::string& folder, int serial) {
  static const char* const kNames[kFilesPerFolder] = {
      "01 Opening Theme.mp3", "02 The Long Road Home.mp3", "03 Interlude.MP3",
      "04 Night Drive (Remix).mp3", "05 Second Wind.mp3", "06 Glass Harbour.mp3",
      "07 Outro.mp3", "08 Bonus Track.Mp3", "folder.jpg", "notes.txt"};
  for (const char* name : kNames) {
    std::string path = folder + "/" + std::to_string(serial % 97) + " " + name;
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
  }
}

class BenchTree {
 public:
  BenchTree() {
    char pattern[] = "/tmp/kiv-song-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    int serial = 0, folders = 0;
    for (int t = 0; t < kTopFolders; ++t) {
      std::string top = root_ + "/Artist " + std::to_string(t);
      mkdir(top.c_str(), 0755);
      makeFiles(top, serial++), ++folders;
      for (int m = 0; m < kMiddlePerTop; ++m) {
        std::string middle = top + "/Album Group " + std::to_string(m);
        mkdir(middle.c_str(), 0755);
        makeFiles(middle, serial++), ++folders;
        for (int l = 0; l < kLeavesPerMiddle; ++l) {
          std::string leaf = middle + "/Disc " + std::to_string(l);
          mkdir(leaf.c_str(), 0755);
          makeFiles(leaf, serial++), ++folders;
        }
      }
    }
    folders_ = folders;
  }
  ~BenchTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  int folders() const { return folders_; }

 private:
  std::string root_;
  int folders_ = 0;
};

const BenchTree& tree() {
  static BenchTree instance;
  return instance;
}

// --- the plain C reference walker ------------------------------------------

struct Names {
  char** items;
  size_t count, capacity;
};

int endsWithMp3(const char* name) {
  size_t n = strlen(name);
  return n >= 4 && strcasecmp(name + n - 4, ".mp3") == 0;
}

void walk(const char* folder, struct Names* out) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  struct dirent* e;
  char path[4096];
  while ((e = readdir(dir)) != NULL) {
    if (e->d_name[0] == '.') continue;
    snprintf(path, sizeof path, "%s/%s", folder, e->d_name);
    if (e->d_type == DT_DIR) {
      walk(path, out);
    } else if (e->d_type == DT_REG && endsWithMp3(e->d_name)) {
      if (out->count == out->capacity) {
        out->capacity = out->capacity ? out->capacity * 2 : 1024;
        out->items = static_cast<char**>(realloc(out->items, out->capacity * sizeof(char*)));
      }
      out->items[out->count++] = strdup(path);
    }
  }
  closedir(dir);
}

int compareNames(const void* a, const void* b) {
  return strcasecmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

size_t referenceWalk(const char* root, FILE* sink) {
  struct Names names = {NULL, 0, 0};
  walk(root, &names);
  qsort(names.items, names.count, sizeof(char*), compareNames);
  for (size_t i = 0; i < names.count; ++i) {
    fputs(names.items[i], sink);
    fputc('\n', sink);
    free(names.items[i]);
  }
  free(names.items);
  fflush(sink);
  return names.count;
}

// --- benchmarks ------------------------------------------------------------

void BM_ListSongs(benchmark::State& state) {
  const std::string& root = tree().root();
  std::ofstream sink("/dev/null");
  std::ofstream err("/dev/null");
  for (auto _ : state) {
    if (kiv::listSongsCommand(root, sink, err) != 0) state.SkipWithError("list-songs failed");
  }
  state.counters["folders"] = tree().folders();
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
      kiv::listSongsCommand(root, sink, sink);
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
BENCHMARK(BM_ListSongs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_FindSort)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);
BENCHMARK(BM_ListSongsPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
