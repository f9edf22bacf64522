// SPDX-License-Identifier: GPL-3.0-or-later
// Files changing under the program on the headless player: songs deleted,
// their folder or the whole root gone (a card taken out) while playing,
// while browsing and while the album flow's worker loads covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "library/song_index.h"
#include "library/song_search.h"
#include "media/folder_cache.h"
#include "media/folder_picture.h"
#include "app/timers.h"
#include "playback/playback.h"
#include "screens/flow_app.h"
#include "screens/player_app.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

constexpr int BarY = 290, BackX = 20;  // the list screens' Back button

int songRowY(int row) { return PlayerPoints::SongRowY + PlayerPoints::SongRowHeight * row; }

long logCount(HeadlessApp& h, const std::string& prefix) {
  auto lines = h.logMessages();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Songs of 2 s in albums A (3 songs) and B (2), under Music/Box so that the
// folder browser, one level up, shows the root as a row of its own.
struct ChangingApp : ScreenApp {
  std::string music, root;
  ChangingApp() {
    music = dir.path() + "/Music";
    root = music + "/Box";
    for (const char* s : {"A/1", "A/2", "A/3", "B/1", "B/2"}) writeSong(root + "/" + s + ".mp3", 2);
  }
  void start() {
    startOn(root);
    wait(100);
  }
  std::string song(const char* name) { return root + "/" + name + ".mp3"; }
  std::string current() { return currentSongPath(*app); }
  Playback& playback() { return app->playback; }
  void toFolders() {
    if (app->lists.viewMode == ViewMode::PlayerView) tap(PlayerPoints::LeftTopX, PlayerPoints::TopY);
    tap(BackX, BarY);
  }
};

TEST(FilesChanging, ADeletedSongIsSkippedOnceAndTheFolderGoneMovesNextAndPreviousOn) {
  ChangingApp h;
  h.start();
  h.tap(100, songRowY(0));
  fs::remove(h.song("A/2"));
  h.wait(2100);  // A/1 was read whole; A/2 is gone
  EXPECT_EQ(h.current(), h.song("A/3"));
  EXPECT_EQ(logCount(h, "Cannot play"), 1);
  fs::remove_all(h.root + "/A");
  h.send(CommandEvent{Command::Previous});  // A/2 and A/3 gone: on to the next that plays
  EXPECT_EQ(h.current(), h.song("B/1"));
  h.send(CommandEvent{Command::Next});
  EXPECT_EQ(h.current(), h.song("B/2"));
  h.send(CommandEvent{Command::Next});  // round past the gone album
  EXPECT_EQ(h.current(), h.song("B/1"));
  EXPECT_EQ(h.playback().Paused, 0);
  EXPECT_EQ(queueInvariantBroken(h.app->queue), "");
  h.quit();
}

// Repeating the song: the song gone while it plays ends once, not in a
// silent loop of restarts.
TEST(FilesChanging, TheRepeatedSongGoneStopsOnceAndPaused) {
  ChangingApp h;
  h.store("RepeatAlbum", 2);
  h.start();
  h.tap(100, songRowY(1));
  fs::remove(h.song("A/2"));
  h.wait(2100);
  EXPECT_EQ(logCount(h, "Cannot play"), 1);
  EXPECT_EQ(logCount(h, "No song in the queue plays"), 1);
  EXPECT_EQ(h.current(), h.song("A/2"));
  EXPECT_EQ(h.playback().Paused, 1);
  h.wait(5000);
  EXPECT_EQ(logCount(h, "Cannot play"), 1);
  h.quit();
}

// The card taken out: the song playing ends, the next one cannot be read
// and nothing of the root can: playback stops at once, shown as paused, and
// starts again on Play once the card is back.
TEST(FilesChanging, TheRootGoneStopsAtOnceShownPausedAndPlayRetriesWhenItIsBack) {
  ChangingApp h;
  h.start();
  h.tap(100, songRowY(0));
  fs::rename(h.root, h.music + "/Away");
  h.wait(2100);
  EXPECT_EQ(logCount(h, "Cannot play"), 1);
  EXPECT_EQ(logCount(h, "No song in the queue plays"), 1);
  EXPECT_EQ(h.playback().Paused, 1);
  EXPECT_EQ(h.playback().publishedStatus, 1);
  auto timers = h.platform.virtualLoop().runningTimers();
  EXPECT_EQ(std::count(timers.begin(), timers.end(), TimerPosition), 0);
  h.tap(PlayerPoints::RightTopX, PlayerPoints::TopY);  // the album's track list, of songs gone
  h.wait(700);
  EXPECT_TRUE(h.app->nowPlaying.trackListShown);
  h.send(CommandEvent{Command::Next});  // paused: the next song is only loaded
  EXPECT_EQ(h.current(), h.song("A/3"));
  h.send(CommandEvent{Command::PlayPause});
  EXPECT_EQ(logCount(h, "Cannot play"), 2);
  EXPECT_EQ(h.playback().Paused, 1);

  fs::rename(h.music + "/Away", h.root);
  h.send(CommandEvent{Command::PlayPause});
  h.wait(1500);
  EXPECT_EQ(h.playback().Paused, 0);
  EXPECT_EQ(h.current(), h.song("A/3"));
  EXPECT_EQ(h.playback().PositionSeconds, 1);
  EXPECT_EQ(logCount(h, "Cannot play"), 2);
  h.quit();
  EXPECT_EQ(queueInvariantBroken(h.app->queue), "");
}

// The song list read again under the same root, after songs went: a tap
// plays the song on its row, not the one the old queue had there.
TEST(FilesChanging, APickAfterTheSongsChangedPlaysThePickedSong) {
  ChangingApp h;
  h.start();
  h.tap(100, songRowY(0));
  h.toFolders();
  ASSERT_EQ(h.app->library.BrowseFolder, h.music);
  fs::remove_all(h.root + "/A");
  h.tap(60, folderRowY(1));  // Box, searched again: B/1 and B/2
  ASSERT_EQ(h.app->library.RootSongCount, 2);
  h.tap(100, songRowY(1));
  EXPECT_EQ(h.current(), h.song("B/2"));
  EXPECT_EQ(h.app->queue.QueueLength, 2);
  EXPECT_EQ(logCount(h, "Cannot play"), 0);
  EXPECT_EQ(queueInvariantBroken(h.app->queue), "");
  h.quit();
}

// The whole card gone while the folder browser shows it: the rows shown
// scroll, a tapped one that is gone opens an empty list, and every list
// read after that holds only what is there.
TEST(FilesChanging, TheCardGoneWhileBrowsingLeavesNoRowThatIsNotThere) {
  ChangingApp h;
  std::vector<std::string> more;
  for (int i = 10; i < 30; ++i) more.push_back("F" + std::to_string(i) + "/x.mp3");
  makeTree(h.music, more);
  h.start();
  h.toFolders();
  ASSERT_EQ(h.app->library.FolderListRows, 22);
  fs::remove_all(h.music);
  h.drag(120, 250, 120, 100, 300);  // the rows still shown scroll, to the end
  h.wait(2000);
  ASSERT_LT(h.folders().offset, 0);
  h.tap(230, folderRowY(20, h.folders().offset));  // a marker: the folder is gone
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  EXPECT_EQ(h.app->library.RootSongCount, 0);
  EXPECT_TRUE(h.app->library.SongListItems.empty());
  h.tap(100, songRowY(0));  // no row
  EXPECT_EQ(h.app->playback.SongLoaded, 0);
  h.tap(BackX, BarY);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
  EXPECT_EQ(h.app->library.FolderListRows, 1);  // only the gone folder itself
  h.tap(BackX, BarY);
  EXPECT_EQ(h.app->library.BrowseFolder, h.dir.path());
  for (const auto& row : h.app->library.FolderList) EXPECT_NE(std::string(row), "/Music");
  h.quit();
}

// The card gone under the song list: its rows scroll, and a tap on one plays
// nothing and stops at once.
TEST(FilesChanging, TheCardGoneUnderTheSongListStopsAtTheFirstTap) {
  ChangingApp h;
  h.start();
  fs::rename(h.root, h.music + "/Away");
  h.drag(120, 200, 120, 120, 200);
  h.wait(2000);
  h.tap(100, songRowY(3));
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_EQ(h.current(), h.song("B/1"));
  EXPECT_EQ(logCount(h, "Cannot play"), 1);
  EXPECT_EQ(h.playback().Paused, 1);
  fs::rename(h.music + "/Away", h.root);
  h.send(CommandEvent{Command::PlayPause});
  EXPECT_EQ(h.playback().Paused, 0);
  h.wait(1100);
  EXPECT_EQ(h.playback().PositionSeconds, 1);
  h.quit();
}

// The card gone while the worker prepares the covers: every album still
// shows (the placeholder for those read too late), the flow moves, the info
// panel of a gone album is empty, and the cache files left are whole.
TEST(FilesChanging, TheCardGoneWhileTheWorkerLoadsCovers) {
  FlowApp h(24, 2);
  h.enter();
  const std::string away = h.dir / "Away";
  fs::rename(h.root, away);
  h.syncWorker();
  AlbumFlowScreen& f = h.flow();
  EXPECT_EQ(f.shelf->loadedCount(), 24);
  for (int i = 0; i < 8; ++i) moveToNextAlbum(*h.app, false);
  EXPECT_EQ(f.centreAlbum, 10);
  for (int i = 1; i <= 24; ++i) EXPECT_TRUE(f.shelf->entry(i).cover.hasPixels()) << i;
  h.wait(300);
  h.openPanel();
  EXPECT_TRUE(f.infoPanelOpen);
  EXPECT_TRUE(f.FolderSongList.empty());
  const std::string playing = cursorSong(h.app->queue);
  h.flowTap(160, h.panelRowY(0));  // where a song would be
  EXPECT_EQ(cursorSong(h.app->queue), playing);
  leaveAlbumFlow(*h.app);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);

  fs::rename(away, h.root);
  for (int i = 1; i <= 24; ++i) {
    std::string folder = h.root + "/Album " + std::to_string(i);
    FolderNames names;
    if (fs::exists(folder + "/kiv1.tag")) {
      EXPECT_TRUE(readFolderNameCache(folder + "/kiv1.tag", names)) << folder;
      EXPECT_EQ(names.album, "Album " + std::to_string(i));
    }
    for (const auto& e : fs::directory_iterator(folder))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
  }
  h.quit();
}

}  // namespace
}  // namespace kiv::test
