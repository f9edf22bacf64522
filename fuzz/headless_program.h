// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on the headless platform, started as at a normal start on
// a small panel, so each start costs the fuzzer little.
#pragma once

#include "context/app.h"
#include "app/song_facts.h"
#include "app/window_proc.h"
#include "platform/headless/headless_platform.h"

namespace kiv::fuzz {

inline PlatformOptions smallPanel() {
  PlatformOptions options;
  options.width = 240;
  options.height = 320;
  options.scale = 1;
  return options;
}

struct HeadlessProgram {
  HeadlessPlatform platform{smallPanel()};
  App app;

  explicit HeadlessProgram(AppPaths paths) : app(platform, std::move(paths)) {
    platform.simulatedPlayer().setSongFacts(songFactsFromFiles());
    if (!app.paths.rootFolder.empty()) app.libraryEnv.deviceRoot = app.paths.rootFolder;
    platform.loop().setHandler([this](const Event& e) { handleEvent(app, e); });
    handleEvent(app, CreateEvent{});
  }
};

}  // namespace kiv::fuzz
