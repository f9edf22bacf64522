// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's info panel on the headless program: built from the
// songs and then from their cache, closed by a tap beside it, scrolled and
// glided when long, a row that plays, and its picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/display.h"
#include "graphics/draw.h"
#include "library/play_queue.h"
#include "playback/playback.h"
#include "screens/album_info_panel.h"
#include "screens/flow_app.h"
#include "screens/golden_picture.h"
#include "screens/screen_pen.h"

namespace kiv::test {
namespace {

struct PanelApp : FlowApp {
  // Songs that play, paused so that the playing album stays where it was
  // put: a song of three frames would end at once.
  PanelApp(int albums, int playing) : FlowApp(albums, playing) {
    for (int i = 1; i <= albums; ++i)
      for (const char* title : {"One", "Two"}) {
        Bytes song = songBytes({title, "Band", "Album " + std::to_string(i), {}});
        writeFile(root + "/Album " + std::to_string(i) + "/0" + (title[0] == 'O' ? "1 " : "2 ") + title +
                      ".mp3",
                  std::string(song.begin(), song.end()));
      }
    playFromSongList(*app, 2 * (playing - 1));
    applyStaleScreens(*app);  // as the loop does after each event
    togglePause(*app);
    app->lists.viewMode = ViewMode::PlayerView;
  }
  int count(const std::string& line) {
    std::vector<std::string> all = logMessages();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
  }
};

TEST(AlbumInfoPanel, BuiltFromTheSongsOnceThenFromTheirCacheOnTheNextVisit) {
  PanelApp h(3, 2);
  h.app->settings.DebugOn = 1;
  h.enter();
  h.openPanel();
  AlbumFlowScreen& f = h.flow();
  ASSERT_TRUE(f.infoPanelOpen);
  const int r = h.app->lists.metrics.trackRowHeight;
  EXPECT_EQ(f.infoPanelWidth, h.app->pictureSizes.albumPictureSide - 20);
  EXPECT_EQ(f.infoPanelHeight, r * (2 + 2));
  EXPECT_EQ(f.FolderSongList,
            (PathList{h.root + "/Album 2/01 One.mp3", h.root + "/Album 2/02 Two.mp3"}));
  EXPECT_TRUE(std::filesystem::exists(h.root + "/Album 2/kiv2.tag"));
  EXPECT_EQ(h.count("no af cache"), 1);
  h.flowTap(10, 120);  // beside the panel
  EXPECT_FALSE(f.infoPanelOpen);
  h.wait(300);
  h.openPanel();
  EXPECT_EQ(h.count("start load af af"), 1) << "built once per visit";
  leaveAlbumFlow(*h.app);
  h.enter();
  h.openPanel();
  EXPECT_EQ(h.count("start load af af"), 2);
  EXPECT_EQ(h.count("has af cache"), 1);
  EXPECT_EQ(h.count("draw 1"), 1);
  EXPECT_EQ(h.count("end load af af"), 2);
  h.quit();
}

// The rows follow the order the queue and the player's track list use.
TEST(AlbumInfoPanel, TheRowsAreInTheProgramsOneSortOrder) {
  PanelApp h(3, 2);
  makeTree(h.root, {"Album 2/a.mp3", "Album 2/B.mp3"});
  h.enter();
  h.openPanel();
  const std::string a = h.root + "/Album 2/";
  EXPECT_EQ(h.flow().FolderSongList,
            (PathList{a + "01 One.mp3", a + "02 Two.mp3", a + "a.mp3", a + "B.mp3"}));
  h.quit();
}

TEST(AlbumInfoPanel, ATappedRowPlaysItsSongAndARowLeftByTheFingerDoesNot) {
  PanelApp h(3, 1);
  h.enter();
  moveToNextAlbum(*h.app, false);
  moveToNextAlbum(*h.app, false);
  h.wait(100);
  h.openPanel();
  ASSERT_TRUE(h.flow().infoPanelOpen);
  // Pressed on the first row, lifted off it after a drift.
  h.flowPress(160, h.panelRowY(0));
  h.wait(50);
  h.move(h.panelRowY(0), h.app->geometry.touchWidth - 200);
  h.release(h.panelRowY(0), h.app->geometry.touchWidth - 200);
  EXPECT_EQ(songFolder(cursorSong(h.app->queue)), h.root + "/Album 1");
  h.wait(300);
  h.flowTap(160, h.panelRowY(1));
  EXPECT_EQ(cursorSong(h.app->queue), h.root + "/Album 3/02 Two.mp3");
  EXPECT_EQ(h.flow().playingAlbum, h.flow().flowIndex);
  h.quit();
}

TEST(AlbumInfoPanel, ALongListScrollsUnderTheFingerAndGlidesOnToItsEnd) {
  PanelApp h(3, 2);
  std::vector<std::string> more;
  for (int i = 3; i <= 24; ++i) more.push_back("Album 2/" + std::to_string(i) + " More.mp3");
  makeTree(h.root, more);
  h.enter();
  h.openPanel();
  ScrollList& list = h.app->pointer.infoPanelList;
  const int r = h.app->lists.metrics.trackRowHeight;
  EXPECT_EQ(list.lowest, (120 - r * 24 - 5) / 1);
  h.flowDrag(160, 180, 160, 100, 80);
  int released = list.offset;
  EXPECT_LT(released, -60);
  h.wait(66 * 3);
  EXPECT_LT(list.offset, released) << "the glide goes on";
  h.wait(3000);
  EXPECT_GE(list.offset, list.lowest);
  EXPECT_LE(list.offset, 0);
  h.quit();
}

// The panel drawn from its ring of rows against the whole panel drawn as
// one picture: at its top, at its end, after a jump far down and a step
// back with a row pressed there, and back at its top. Its titles wrap onto
// a second line, which rises into the row above.
TEST(AlbumInfoPanel, TheRingDrawsWhatTheWholePanelWouldAtItsEndsAndAfterAScroll) {
  PanelApp h(3, 1);
  std::vector<std::string> more;
  for (int i = 3; i <= 80; ++i)
    more.push_back("Album 3/" + std::to_string(i) +
                   " a title long enough to wrap onto a second line.mp3");
  makeTree(h.root, more);
  h.enter();
  moveToNextAlbum(*h.app, false);
  moveToNextAlbum(*h.app, false);
  h.wait(100);
  h.openPanel();
  App& a = *h.app;
  AlbumFlowScreen& f = h.flow();
  ASSERT_TRUE(f.infoPanelOpen);
  const int r = a.lists.metrics.trackRowHeight, x = (a.geometry.screenWidth - f.infoPanelWidth) / 2;
  ASSERT_EQ(f.infoPanelHeight, r * (80 + 2));
  Surface whole;
  ASSERT_TRUE(drawAlbumInfoBand(a, whole, 0, f.infoPanelHeight));
  ScrollList& list = a.pointer.infoPanelList;
  auto frameOf = [&](const std::function<void()>& paint) {
    beginDraw(a.display);
    clearBackBuffer(a.display, 0);
    paint();
    endDraw(a.display);
    return h.platform.capture().frame();
  };
  struct Case {
    int offset, pressed;
  };
  for (Case c :
       {Case{0, -1}, Case{list.lowest, -1}, Case{-50 * r, -1}, Case{-49 * r + 13, 50}, Case{0, -1}}) {
    SCOPED_TRACE(c.offset);
    list.offset = c.offset;
    f.infoMark = c.pressed >= 0 ? RowMark{true, c.pressed} : RowMark{};
    const int top = 16 + c.offset, y1 = top + (2 + c.pressed) * r;
    auto ring = frameOf([&] { paintAlbumInfoPanel(a); });
    auto expected = frameOf([&] {
      blit(whole, a.display, x, top, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
      if (c.pressed < 0) return;
      fillPixelRect(a, a.skin.blueBrush, x, y1, x + whole.width, y1 + r, AlphaOpaque);
      blit(whole, a.display, x, y1, whole.width, r, 0, y1 - top, BlitKeyed, AlphaOpaque);
    });
    EXPECT_TRUE(ring == expected);
    EXPECT_LE(f.infoRing.count, a.geometry.screenHeight / r + 6);  // the rows in view and a margin
  }
  h.quit();
}

TEST(AlbumInfoPanel, TheOpenPanelAt320By240) {
  PanelApp h(3, 2);
  h.enter();
  h.syncWorker();
  h.openPanel();
  h.wait(70);
  const FrameCapture& capture = h.platform.capture();
  expectGoldenPicture(capture.frame(), capture.frameWidth(), capture.frameHeight(),
                      "album_info_panel_320x240", &h.app->display);
  h.quit();
}

}  // namespace
}  // namespace kiv::test
