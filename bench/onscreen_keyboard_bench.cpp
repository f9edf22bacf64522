// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen keyboard of the text search: a frame of it with its labels
// already rendered (a key pressed or released), the first frame after it
// was placed (every label rendered), and a touch's hit test. The keys are
// drawn from the default skin of the panel's scale, as the program draws them.
#include <benchmark/benchmark.h>

#include <map>

#include "graphics/skin.h"
#include "screens/onscreen_keyboard.h"

namespace {

struct Panel {
  int width, height, scale;
};

// A Raspberry Pi panel at scale 1 and a phone at scale 3.
constexpr Panel Panels[] = {{800, 480, 1}, {720, 1440, 3}};

kiv::FontLibrary& fonts() {
  static kiv::FontLibrary library;
  return library;
}

const kiv::Skin& skinFor(const Panel& panel) {
  static std::map<int, kiv::Skin> skins;
  kiv::Skin& skin = skins[panel.scale];
  if (skin.folder.empty()) {
    kiv::Display display;
    kiv::SkinRequest request;
    request.folder = kiv::findSkinFolder("", panel.scale, {KIV_SOURCE_DIR});
    request.uiScale = panel.scale;
    request.screenWidth = panel.width;
    request.screenHeight = panel.height;
    kiv::loadSkin(skin, request, display, fonts());
  }
  return skin;
}

void placed(kiv::OnScreenKeyboard& keyboard, kiv::Surface& frame, const Panel& panel) {
  keyboard.useSkin(&skinFor(panel));
  keyboard.place(keyboard.wanted({0, 0, panel.width, panel.height}, panel.scale), panel.scale);
  kiv::sizeSurface(frame, panel.width, panel.height);
}

void BM_KeyboardFrame(benchmark::State& state) {
  const Panel& panel = Panels[state.range(0)];
  kiv::OnScreenKeyboard keyboard(fonts(), kiv::layoutForLocale("de_DE"));
  kiv::Surface frame;
  placed(keyboard, frame, panel);
  keyboard.draw(frame);
  const kiv::Point key = keyboard.keys()[3].rect.centre();
  for (auto _ : state) {
    keyboard.press(key);
    keyboard.draw(frame);
    keyboard.release(key);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_KeyboardFirstFrame(benchmark::State& state) {
  const Panel& panel = Panels[state.range(0)];
  kiv::OnScreenKeyboard keyboard(fonts(), kiv::layoutForLocale("de_DE"));
  kiv::Surface frame;
  for (auto _ : state) {
    placed(keyboard, frame, panel);
    keyboard.draw(frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_KeyboardHitTest(benchmark::State& state) {
  kiv::OnScreenKeyboard keyboard(fonts(), kiv::layoutForLocale("en_US"));
  kiv::Surface frame;
  placed(keyboard, frame, Panels[0]);
  const kiv::Point enter = keyboard.keys().back().rect.centre();
  for (auto _ : state) {
    keyboard.press(enter);
    benchmark::DoNotOptimize(keyboard.release(enter));
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_KeyboardFrame)->Arg(0)->Arg(1);
BENCHMARK(BM_KeyboardFirstFrame)->Arg(0)->Arg(1);
BENCHMARK(BM_KeyboardHitTest);
BENCHMARK_MAIN();
