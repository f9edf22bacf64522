// SPDX-License-Identifier: GPL-3.0-or-later
// The folder browser drawn on demand shows, at every offset, the pixels of
// the whole folder picture drawn at once: the reference below draws that
// picture as one tall Surface, every row into it in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/timers.h"
#include "graphics/draw.h"
#include "graphics/text.h"
#include "library/folder_browser.h"
#include "screens/folder_picture.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

using G = ListGeometry;

// The whole picture: screenHeight + 2 rows taller than the rows, the
// background tiled down it, every row's text and marker.
void drawWholePicture(App& app, Surface& picture) {
  Library& lib = app.library;
  const Geometry& g = app.geometry;
  const int s = g.uiScale, r = G::RowHeight * s;
  const int rows = lib.FolderListRows;
  ASSERT_TRUE(sizeSurface(picture, g.screenWidth, g.screenHeight + r * (rows + 2)));
  picture.alphaSize = 0;
  std::fill_n(picture.pixels.begin(), size_t(picture.width) * picture.height, 0xFFFF);
  const Surface& back = app.skin.folderListBackground;
  for (int y = 0; y < picture.height; y += back.height)
    blitOnto(picture, &app.display, back, 0, y, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
  Surface label;
  for (int i = 0; i < rows; ++i) {
    int top = s * (g.touchHeight / 2 + G::FolderRowsTop) + i * r;
    int textHeight = (i == 0 ? G::LabelTextHeight : G::RowTextHeight) * s;
    int ok = i == 0 ? renderText(label, app.fonts, textHeight, G::HeadingWeight, G::TextColour,
                                 lib.BrowseFolder, TextWordBreak, g.screenWidth, g.screenHeight, -16,
                                 G::White)
                    : renderText(label, app.fonts, textHeight, G::RowTextWeight, G::TextColour,
                                 "   " + std::string(lib.FolderList[i]), TextLeft | TextEndEllipsis,
                                 g.screenWidth - s * (G::FolderTextX + G::MarkerColumn), textHeight, 0,
                                 G::White);
    if (ok)
      blitOnto(picture, &app.display, label, G::FolderTextX * s, top + (r / 2 - textHeight) / 2, 0, 0, 0,
               0, BlitKeyed, AlphaOpaque);
    const Surface& marker = app.skin.subfolderMarker;
    if (i > 0 && hasSubfolders(lib, folderRowPath(lib, i)))
      blitOnto(picture, &app.display, marker, s * (g.touchWidth - G::MarkerRight) - marker.width,
               top + (r / 2 - marker.height) / 2, 0, 0, 0, 0, BlitKeyed, AlphaOpaque);
  }
}

constexpr int Subfolders = 80;

// A browsed folder whose long path wraps the heading over several rows,
// with names short and wider than the screen, every third one holding a
// folder (the marker), a hidden folder and a file among them. Its
// background is narrower than the screen and striped, in tiles of no row's
// height, so a tile out of place shows.
struct BigFolder : ScreenApp {
  std::string browsed;
  explicit BigFolder(int scale) : ScreenApp(panel(240 * scale, 320 * scale, scale)) {
    browsed = dir.path() +
              "/music/A folder with a name long enough to wrap its heading over several lines" +
              "/and inside it another one whose name wraps it further still";
    std::vector<std::string> files = {".hidden/", "notes.txt"};
    for (int i = 0; i < Subfolders; ++i) {
      std::string name = "Album " + std::to_string(100 + i) + (i % 7 == 0 ? std::string(60, 'w') : "");
      files.push_back(name + (i % 3 == 0 ? "/Disc 1/" : "/"));
    }
    makeTree(browsed, files);
    startOn(browsed + "/Album 100");
    wait(700);
    tap(20, 290);  // Back: the browser on the big folder
    wait(700);
    Surface& back = app->skin.folderListBackground;
    EXPECT_TRUE(sizeSurface(back, 200 * scale, 37 * scale));
    for (int y = 0; y < back.height; ++y)
      std::fill_n(back.pixels.begin() + size_t(y) * back.width, back.width, uint16_t(0x0841 * (y % 31)));
    folderListRebuilt(*app);
  }
  // The back buffer after drawing the list at `offset`, from the reference
  // picture or on demand.
  std::vector<uint16_t> frameAt(int offset, const Surface* reference) {
    const Geometry& g = app->geometry;
    folders().offset = offset;
    clearBackBuffer(app->display, 0x5A);
    if (reference)
      blit(*reference, app->display, 0, (offset - g.touchHeight / 2) * g.uiScale, 0, 0, 0, 0, BlitCopy,
           AlphaOpaque);
    else
      paintFolderList(*app);
    return app->display.backBuffer;
  }
};

class FolderPicture : public ::testing::TestWithParam<int> {};

TEST_P(FolderPicture, EveryOffsetShowsTheWholePicturesPixels) {
  BigFolder h(GetParam());
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
  ASSERT_EQ(h.app->library.FolderListRows, Subfolders + 1);
  Surface reference;
  drawWholePicture(*h.app, reference);
  const ScrollLimits& limits = h.app->lists.folderLimits;
  // Row edges, the ends, both elastic margins, beyond them, and jumps
  // larger than the rows held.
  const int offsets[] = {0,
                         -1,
                         -13,
                         -27,
                         -28,
                         -29,
                         -100,
                         -300,
                         -301,
                         -310,
                         limits.lowest,
                         limits.minOffset,
                         limits.minOffset - 400,
                         -600,
                         limits.maxOffset,
                         limits.maxOffset + 400,
                         5,
                         0};
  const Geometry& g = h.app->geometry;
  for (int offset : offsets) {
    EXPECT_EQ(h.frameAt(offset, nullptr), h.frameAt(offset, &reference)) << "offset " << offset;
    Surface part, expected;
    copyVisibleFolders(*h.app, part);
    copySurface(expected, reference, g.screenWidth, g.screenHeight, 0,
                -g.uiScale * (offset - g.touchHeight / 2), 255);
    EXPECT_EQ(part.pixels, expected.pixels) << "visible part at offset " << offset;
  }
  // The picture a slide shows of the list just loaded.
  clearBackBuffer(h.app->display, 0x5A);
  blit(folderListTop(*h.app), h.app->display, 0, 0, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
  std::vector<uint16_t> top = h.app->display.backBuffer;
  clearBackBuffer(h.app->display, 0x5A);
  blit(reference, h.app->display, 0, -g.screenHeight / 2, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
  EXPECT_EQ(top, h.app->display.backBuffer);
  h.quit();
}

TEST_P(FolderPicture, AGlideShowsTheWholePicturesPixelsInEveryFrame) {
  BigFolder h(GetParam());
  Surface reference;
  drawWholePicture(*h.app, reference);
  std::vector<int> seen;
  auto checkFrames = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      h.wait(FramePeriodMs);
      // The frame just drawn holds the view this draws again.
      int offset = h.folders().offset;
      seen.push_back(offset);
      ASSERT_EQ(h.frameAt(offset, nullptr), h.frameAt(offset, &reference)) << "offset " << offset;
    }
  };
  h.drag(120, 250, 120, 60, 100);  // a fling down the list
  checkFrames(30);
  h.drag(120, 60, 120, 250, 40, 2);  // and a fast one back up
  checkFrames(30);
  h.drag(120, 200, 120, 180, 600);  // a slow one, a few units a frame
  checkFrames(10);
  // The glide went by more than a row per frame, and came back to the top.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_LT(*std::min_element(seen.begin(), seen.end()), -20 * G::RowHeight);
  EXPECT_EQ(seen.back(), -20);
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(Scales, FolderPicture, ::testing::Values(1, 2),
                         [](const auto& info) { return "scale" + std::to_string(info.param); });

// Subfolders are looked for as rows are first drawn, each row once: not
// while the folder is read, and not again when it scrolls back.
TEST(FolderPictureRows, EachRowIsCheckedForSubfoldersWhenFirstDrawn) {
  BigFolder h(1);
  std::map<std::string, int> checks;
  h.app->library.hooks.log = [&](const std::string& line) {
    if (line.rfind("check subfolder:", 0) == 0) ++checks[line];
  };
  loadFolderList(h.app->library);
  EXPECT_TRUE(checks.empty());
  folderListRebuilt(*h.app);
  h.frameAt(0, nullptr);
  const int held = h.app->lists.folders.rows.count;
  EXPECT_GT(held, 0);
  EXPECT_LT(held, Subfolders / 2);
  EXPECT_EQ(checks.size(), size_t(held));
  for (int offset = 0; offset >= h.app->lists.folderLimits.lowest; offset -= 9)
    h.frameAt(offset, nullptr);
  h.frameAt(0, nullptr);
  EXPECT_EQ(checks.size(), size_t(Subfolders));
  for (const auto& [line, count] : checks) EXPECT_EQ(count, 1) << line;
  h.quit();
}

}  // namespace
}  // namespace kiv::test
