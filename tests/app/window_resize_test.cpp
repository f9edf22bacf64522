// SPDX-License-Identifier: GPL-3.0-or-later
// A window that changes size on the headless program: laid out again at
// the new size and scale kept, with the list where it was, the song still
// playing and the search's text still typed.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "library/play_queue.h"
#include "screens/album_flow.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

constexpr int Scale = 2;
// The player's way back to the list, at its top left.
constexpr int BackX = 10, BackY = 10;

int songRowY(int row) { return ListGeometry::SongRowsTop + ListGeometry::RowHeight * row + 10; }

struct ResizeApp : ScreenApp {
  std::string music;
  ResizeApp() : ScreenApp(panel(240 * Scale, 320 * Scale, Scale)) {
    music = dir.path() + "/Music";
    std::vector<std::string> files = {"Abba/Gold/01 Dancing Queen.mp3", "Abba/Gold/02 Knowing Me.mp3",
                                      "Björk/Début/01 Human Behaviour.mp3"};
    for (int i = 1; i <= 30; ++i) files.push_back("Zed/Z/" + std::to_string(10 + i) + " filler.mp3");
    makeTree(music, files);
    std::filesystem::copy_file(std::string(KIV_TEST_SONGS) + "/song.ogg",
                               music + "/Björk/Début/02 Crying.ogg");
    startOn(music);
    wait(100);
  }
  // In panel pixels, as the desktop gives it; one frame lays it out.
  void resize(int width, int height) {
    platform.recordedWindow().setPanelSize(width, height);
    send(ResizeEvent{width, height});
    wait(100);
  }
  bool stateHas(const std::string& part) { return state().find(part) != std::string::npos; }
};

TEST(WindowResize, PortraitToLandscapeAndBackKeepsTheListThePlayingSongAndTheSearch) {
  ResizeApp h;
  const std::string playing = h.music + "/Björk/Début/02 Crying.ogg";
  h.tap(100, songRowY(3));
  ASSERT_EQ(cursorSong(h.app->queue), playing);
  h.wait(700);
  h.tap(BackX, BackY);
  h.wait(700);
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  h.drag(100, 250, 100, 190, 2000, 20);  // slowly: no glide
  h.wait(1000);
  const int offset = h.songs().offset;
  ASSERT_LT(offset, -20);

  h.resize(512 * Scale, 300 * Scale);
  EXPECT_TRUE(h.stateHas("\"layout\":\"landscape\"")) << h.state();
  EXPECT_TRUE(h.stateHas("\"uiScale\":2,\"units\":\"512x300\""));
  EXPECT_EQ(h.app->geometry.touchWidth, 512);
  EXPECT_EQ(h.app->geometry.touchHeight, 300);
  EXPECT_EQ(h.platform.capture().frameWidth(), 512 * Scale);
  EXPECT_EQ(h.platform.capture().frameHeight(), 300 * Scale);
  EXPECT_EQ(h.songs().offset, offset);
  EXPECT_EQ(cursorSong(h.app->queue), playing);

  h.send(TextEvent{"filler"});
  ASSERT_TRUE(h.app->find.open);
  const size_t matches = h.app->library.SongListItems.size();
  h.resize(240 * Scale, 360 * Scale);
  EXPECT_TRUE(h.stateHas("\"layout\":\"portrait\""));
  EXPECT_TRUE(h.stateHas("\"units\":\"240x360\""));
  EXPECT_TRUE(h.stateHas("\"searchOpen\":true,\"searchText\":\"filler\""));
  EXPECT_EQ(h.app->library.SongListItems.size(), matches);
  EXPECT_EQ(cursorSong(h.app->queue), playing);
  EXPECT_TRUE(h.stateHas("\"Paused\":0,")) << h.state();
  h.quit();
}

TEST(WindowResize, AWindowTooSmallForAnyLayoutKeepsTheLastOne) {
  ResizeApp h;
  for (auto [width, height] : {std::pair{200, 150}, {300, 150}, {200, 300}}) {
    h.resize(width * Scale, height * Scale);
    EXPECT_TRUE(h.stateHas("\"units\":\"240x320\"")) << width << "x" << height;
    EXPECT_EQ(h.platform.capture().frameWidth(), 240 * Scale);
  }
  h.resize(240 * Scale, 160 * Scale);  // the smallest landscape one fits
  EXPECT_TRUE(h.stateHas("\"units\":\"240x160\""));
  EXPECT_TRUE(h.stateHas("\"layout\":\"landscape\""));
  h.quit();
}

// A phone's window made shorter by the shell's keyboard, under the portrait
// layouts' height: the lists go on in the landscape ones, the search open.
TEST(WindowResize, APortraitWindowShortenedUnderThePortraitLayoutsTakesTheLandscapeOnes) {
  ResizeApp h;
  h.send(TextEvent{"filler"});  // typed on the list: the search opens
  ASSERT_TRUE(h.app->find.open);
  h.resize(240 * Scale, 250 * Scale);
  EXPECT_TRUE(h.stateHas("\"units\":\"240x250\""));
  EXPECT_TRUE(h.stateHas("\"layout\":\"landscape\""));
  EXPECT_TRUE(h.stateHas("\"searchOpen\":true,\"searchText\":\"filler\""));
  h.resize(240 * Scale, 480 * Scale);  // the keyboard gone
  EXPECT_TRUE(h.stateHas("\"layout\":\"portrait\""));
  h.quit();
}

// Its sizes fixed at start, the album flow closes to now playing, which
// lays out at the new size and goes on drawing.
TEST(WindowResize, TheAlbumFlowClosesToNowPlaying) {
  ResizeApp h;
  h.tap(100, songRowY(3));
  h.wait(700);
  enterAlbumFlow(*h.app, Rotation::Upright);
  h.wait(700);
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::AlbumFlowView);
  h.resize(512 * Scale, 300 * Scale);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_TRUE(h.stateHas("\"units\":\"512x300\""));
  const int frames = h.platform.capture().presentCount();
  h.send(CommandEvent{Command::PlayPause});  // the player's button shows the pause
  h.wait(700);
  EXPECT_GT(h.platform.capture().presentCount(), frames);
  EXPECT_EQ(h.platform.capture().frameWidth(), 512 * Scale);
  h.quit();
}

}  // namespace
}  // namespace kiv::test
