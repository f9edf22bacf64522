// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow's info panel on the headless program: built from the
// songs and then from their cache, closed by a tap beside it, scrolled and
// glided when long, a row that plays, and its picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/play_queue.h"
#include "playback/playback.h"
#include "screens/album_info_panel.h"
#include "screens/flow_app.h"
#include "screens/golden_picture.h"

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
  EXPECT_EQ(f.albumInfoPanel.width, h.app->pictureSizes.albumPictureSide - 20);
  EXPECT_EQ(f.albumInfoPanel.height, r * (2 + 2));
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
