// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a headless script, run on a fresh program over a tiny music
// folder: no line may crash it, whatever it presses, waits for or posts.
// Virtual time is capped per input so the fuzzer spends its time on lines,
// not on a day of clock ticks; "snap" lines are dropped, as their file name
// is the fuzzer's to pick.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "headless_program.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr long long TimeBudgetMs = 30'000;
constexpr long long LongestLineMs = 86'400'000;  // the runner refuses longer ones at no cost

// Two albums of two songs each, one with a cover.
struct Root : kiv::fuzz::ScratchFolder {
  Root() {
    const fs::path media = fs::path(KIV_SOURCE_DIR) / "tests/data/media";
    for (const char* album : {"A", "B"}) {
      fs::create_directories(*this / album);
      fs::copy_file(media / "cbr128.mp3", *this / album + "/01 One.mp3");
      fs::copy_file(media / "v24_utf8_cover.mp3", *this / album + "/02 Two.mp3");
    }
    fs::copy_file(media / "cover.jpg", *this / "A/cover.jpg");
  }
};

// The virtual milliseconds a line would spend.
long long lineTime(const std::vector<std::string>& w) {
  size_t at = w[0] == "wait" ? 1 : w[0] == "tap" ? 3 : w[0] == "drag" ? 5 : 0;
  if (at == 0 || at >= w.size()) return 0;
  char* end = nullptr;
  long long ms = std::strtoll(w[at].c_str(), &end, 0);
  return *end == 0 && ms > 0 && ms <= LongestLineMs ? ms : 0;
}

// The script as given, without "snap" lines and cut where the time runs out.
std::string bounded(const std::string& script) {
  std::istringstream lines(script);
  std::string kept;
  long long spent = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (!w.empty() && w[0] == "snap") continue;
    if (!w.empty() && (spent += lineTime(w)) > TimeBudgetMs) break;
    kept += line + "\n";
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Root root;
  kiv::AppPaths paths;
  paths.rootFolder = root.path();
  kiv::fuzz::HeadlessProgram program(paths);
  std::istringstream script(bounded(std::string(reinterpret_cast<const char*>(data), size)));
  std::ostringstream out, err;
  kiv::runScript(program.app, program.platform, script, out, err);
  return 0;
}
