// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// WCAG 2 relative luminance of an RGB565 pixel.
double luminance(uint16_t p) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const double r = ((p >> 11) & 31) / 31.0, g = ((p >> 5) & 63) / 63.0, b = (p & 31) / 31.0;
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The status bar's text (its brightest pixel) against its background (the
// band's commonest pixel), as the frame shows them.
double barContrast(const FrameCapture& c, int barHeight) {
  std::map<uint16_t, int> counts;
  uint16_t text = 0;
  for (int y = 0; y < barHeight; ++y)
    for (int x = 0; x < c.frameWidth(); ++x) {
      const uint16_t p = c.frame()[static_cast<size_t>(y) * c.frameWidth() + x];
      ++counts[p];
      if (luminance(p) > luminance(text)) text = p;
    }
  uint16_t back = 0;
  int most = 0;
  for (auto [p, n] : counts)
    if (n > most) back = p, most = n;
  return (luminance(text) + 0.05) / (luminance(back) + 0.05);
}

TEST(StatusBar, TextOverTheListsHasAtLeastFourAndAHalfToOneContrast) {
  for (int scale : {1, 2}) {
    ScreenApp h(panel(240 * scale, 320 * scale, scale));
    makeTree(h.dir.path() + "/Music", {"A/01 One.mp3", "B/01 Two.mp3"});
    h.startOn(h.dir.path() + "/Music");
    h.wait(700);
    ASSERT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
    const int bar = ListGeometry::TopBarHeight * scale;
    EXPECT_GE(barContrast(h.platform.capture(), bar), 4.5) << "song list at scale " << scale;
    h.tap(20, 290);  // Back, to the folders
    h.wait(700);
    ASSERT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
    EXPECT_GE(barContrast(h.platform.capture(), bar), 4.5) << "folders at scale " << scale;
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
