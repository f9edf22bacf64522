// SPDX-License-Identifier: GPL-3.0-or-later
// renderText of a typical now-playing title: the cost of a label change.
#include <benchmark/benchmark.h>

#include "graphics/text.h"

namespace {

// 40 characters, as a long song title.
constexpr const char* Title = "Midnight Train to Georgia (Live Version)";

// The fonts and the label are made once, before the timed loop, so each later pass draws into the
// label the pass before it left.
void renderTitle(benchmark::State& state, uint32_t format, int boxWidth, int weight) {
  kiv::FontLibrary fonts;
  kiv::Surface label;
  for (auto _ : state) {
    kiv::renderText(label, fonts, 15, weight, 0x00FFFFFF, Title, format, boxWidth, 320, 0, 0);
    // Makes the pixels count as used, so the compiler can't drop the drawing.
    benchmark::DoNotOptimize(label.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_RenderTitleOneLine(benchmark::State& state) { renderTitle(state, kiv::TextSingleLine, 0, 400); }
void BM_RenderTitleWrappedCentred(benchmark::State& state) {
  renderTitle(state, kiv::TextWordBreak | kiv::TextCentre, 170, 400);
}
void BM_RenderTitleBold(benchmark::State& state) { renderTitle(state, kiv::TextSingleLine, 0, 700); }
// A song row too narrow for the title: the search for the longest head
// that fits with its ellipsis.
void BM_RenderTitleCutWithEllipsis(benchmark::State& state) {
  renderTitle(state, kiv::TextSingleLine | kiv::TextEndEllipsis, 150, 400);
}
void BM_RenderColourEmoji(benchmark::State& state) {
  kiv::FontLibrary fonts;
  kiv::Surface label;
  for (auto _ : state) {
    kiv::renderText(label, fonts, 15, 400, 0x00FFFFFF, "Party \U0001F389\U0001F3B6 Mix",
                    kiv::TextSingleLine, 0, 0, 0, 0);
    benchmark::DoNotOptimize(label.pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_RenderTitleOneLine);
BENCHMARK(BM_RenderTitleWrappedCentred);
BENCHMARK(BM_RenderTitleBold);
BENCHMARK(BM_RenderTitleCutWithEllipsis);
BENCHMARK(BM_RenderColourEmoji);
BENCHMARK_MAIN();
