// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on the headless platform, created and started as at a
// normal start, with its log in a temporary folder.
#pragma once

#include <memory>

#include "context/app.h"
#include "app/song_facts.h"
#include "base/utf16.h"
#include "app/window_proc.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace kiv::test {

struct HeadlessApp {
  TempDir dir;
  HeadlessPlatform platform;
  std::unique_ptr<App> app;

  explicit HeadlessApp(PlatformOptions options = {}) : platform(options) {
    platform.simulatedPlayer().setSongFacts(songFactsFromFiles());
  }

  // Values stored before the start, as a previous run would have left them.
  void store(const char* name, uint32_t value, int bytes = 1) {
    bool created;
    platform.store().createKey(SettingsKey, created);
    platform.store().writeNumber(SettingsKey, name, value, bytes);
  }
  void storeText(const char* name, const std::string& text) {
    bool created;
    platform.store().createKey(SettingsKey, created);
    platform.store().writeString(SettingsKey, name, text);
  }

  void start(const std::string& output = {}) {
    AppPaths paths;
    paths.output = output;
    paths.stateDir = dir.path();
    paths.rootFolder = dir.path();
    app = std::make_unique<App>(platform, paths);
    app->libraryEnv.deviceRoot = dir.path();
    app->log.open(dir / "kiv.log");
    platform.loop().setHandler([this](const Event& e) { handleEvent(*app, e); });
    handleEvent(*app, CreateEvent{});
  }
  void send(const Event& event) { platform.virtualLoop().deliver(event); }
  void key(Key k) {
    send(KeyEvent{k, true});
    send(KeyEvent{k, false});
  }
  void wait(uint32_t ms) { platform.virtualLoop().advance(ms); }
  void quit() {
    send(CloseEvent{});
    app->log.close();
  }
  // The log's message texts, one per line.
  std::vector<std::string> logMessages() {
    std::string bytes = readFile(dir / "kiv.log");
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      text.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
      std::u16string line = text.substr(start, end - start);
      size_t second = line.find(u" \t", line.find(u" \t") + 2);
      lines.push_back(toUtf8(line.substr(second + 2)));
    }
    return lines;
  }
};

}  // namespace kiv::test
