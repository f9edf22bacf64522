// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "graphics/pixel.h"
#include "library/folder_browser.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

TEST(SearchBand, ALongFolderReadShowsProgressFramesOverTheScreen) {
  ScreenApp h;
  std::vector<std::string> folders;
  for (int i = 0; i < 700; ++i) folders.push_back("Big/" + std::to_string(i) + "/");
  makeTree(h.dir.path(), folders);
  h.startOn(h.dir.path() + "/Big");
  h.wait(1000);
  const uint16_t before = h.app->display.backBuffer[160 * 240 + 5];
  // Every look at the clock costs 100 ms, so the read takes seconds.
  uint32_t fakeNow = 0;
  h.app->library.hooks.tickCount = [&fakeNow] { return fakeNow += 100; };
  int presents = h.platform.capture().presentCount();
  h.app->library.BrowseFolder = h.dir.path() + "/Big";
  loadFolderList(h.app->library);
  EXPECT_GT(h.platform.capture().presentCount() - presents, 1);
  // Translucent, and no darker after many frames than after one.
  EXPECT_EQ(h.app->display.backBuffer[160 * 240 + 5], blend565(0, before, 22));
  h.quit();
}

}  // namespace
}  // namespace kiv::test
