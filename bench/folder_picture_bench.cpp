// The folder browser's picture for a folder of 1,000 subfolders (every
// third holding a folder of its own, so the marker test finds some):
// reading the folder, and drawing every row with its marker, at both UI
// scales. The tree lives in a temporary folder, removed at exit.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/display.h"
#include "graphics/font_library.h"
#include "graphics/geometry.h"
#include "graphics/skin.h"
#include "library/folder_browser.h"
#include "screens/folder_picture.h"

namespace {

constexpr int kSubfolders = 1000;

class BenchFolder {
 public:
  BenchFolder() {
    char pattern[] = "/tmp/kiv-folder-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    for (int i = 0; i < kSubfolders; ++i) {
      std::string sub = root_ + "/Album " + std::to_string(i);
      mkdir(sub.c_str(), 0755);
      if (i % 3 == 0) mkdir((sub + "/Disc 1").c_str(), 0755);
    }
  }
  ~BenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

const BenchFolder& benchFolder() {
  static BenchFolder folder;
  return folder;
}

void folderPicture(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  kiv::Geometry g;
  g.touchWidth = 240;
  g.touchHeight = 320;
  g.uiScale = scale;
  g.halfResolutionSystem = scale == 2;
  g.screenWidth = 240 * scale;
  g.screenHeight = 320 * scale;
  kiv::Display display;
  kiv::allocateBackBuffer(display, g.screenWidth, g.screenHeight);
  kiv::FontLibrary fonts;
  kiv::Skin skin;
  kiv::SkinRequest request;
  request.folder = kiv::findSkinFolder("", scale, {KIV_SOURCE_DIR});
  request.screenWidth = g.screenWidth;
  request.screenHeight = g.screenHeight;
  request.uiScale = scale;
  kiv::loadSkin(skin, request, display, fonts);

  kiv::Library lib;
  lib.BrowseFolder = benchFolder().root();
  kiv::Surface picture;
  for (auto _ : state) {
    kiv::loadFolderList(lib);
    kiv::buildFolderPicture(picture, lib, g, display, skin, fonts);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["rows"] = lib.FolderListRows;
  state.counters["pictureMB"] = picture.pixelCapacity() / 1e6;
}
BENCHMARK(folderPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The folder read alone, for the share the drawing takes above.
void folderRead(benchmark::State& state) {
  kiv::Library lib;
  lib.BrowseFolder = benchFolder().root();
  for (auto _ : state) kiv::loadFolderList(lib);
  state.counters["rows"] = lib.FolderListRows;
}
BENCHMARK(folderRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
