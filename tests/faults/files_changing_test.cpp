// Files changing under the program on the headless player: songs deleted,
// their folder or the whole root gone (a card taken out) while playing,
// while browsing and while the album flow's worker loads covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "library/song_index.h"
#include "library/song_search.h"
#include "media/folder_cache.h"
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
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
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

}  // namespace
}  // namespace kiv::test
