// SPDX-License-Identifier: GPL-3.0-or-later
// The 10,000-folder, 100,000-file tree the start-up and song search
// benchmarks search: 10 artists, 9 album groups each, 110 discs in each
// group, ten files in every folder (eight songs, a picture, a text). Made
// once in a temporary folder and removed at exit.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace bench {

inline constexpr int kTopFolders = 10, kMiddlePerTop = 9, kLeavesPerMiddle = 110, kFilesPerFolder = 10;

inline void makeFiles(const std::string& folder, int serial) {
  static const char* const kNames[kFilesPerFolder] = {
      "01 Opening Theme.mp3", "02 The Long Road Home.mp3",
      "03 Interlude.MP3",     "04 Night Drive (Remix).mp3",
      "05 Second Wind.mp3",   "06 Glass Harbour.mp3",
      "07 Outro.mp3",         "08 Bonus Track.Mp3",
      "folder.jpg",           "notes.txt"};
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

inline const BenchTree& tree() {
  static BenchTree instance;
  return instance;
}

// The song index trusts a folder's times only once they are two seconds
// old; a tree just made is read in full until then.
inline void waitUntilTheTreeHasSettled() {
  static bool settled = false;
  if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  settled = true;
}

}  // namespace bench
