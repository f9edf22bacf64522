// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program on the headless player: songs picked and played through
// in virtual time, the commands, seeking, the time texts, bad songs.
#include <gtest/gtest.h>

#include <algorithm>

#include "playback/playback.h"
#include "playback/player_message.h"
#include "playback/song_moves.h"
#include "screens/screen_app.h"
#include "screens/song_change.h"
#include "support/song_files.h"

namespace kiv::test {
namespace {

// Row k of the song list on a 240 x 320 screen.
int rowY(int k) { return 60 + 28 * k; }

struct PlayerApp : ScreenApp {
  std::string music;
  // Album A: two songs of 3 s; B: 3 s and 4 s.
  explicit PlayerApp(const std::vector<std::pair<std::string, int>>& songs = {
                         {"A/1.mp3", 3}, {"A/2.mp3", 3}, {"B/1.mp3", 3}, {"B/2.mp3", 4}}) {
    music = dir.path() + "/Music";
    for (const auto& [name, seconds] : songs) {
      if (seconds > 0)
        writeSong(music + "/" + name, seconds);
      else
        makeTree(music, {name});  // a file that is no audio
    }
  }
  void start() {
    startOn(music);
    wait(100);
  }
  // A number of the state line.
  long long num(const std::string& key) {
    std::string s = state();
    size_t at = s.find("\"" + key + "\":");
    EXPECT_NE(at, std::string::npos) << key;
    return std::stoll(s.substr(at + key.size() + 3));
  }
  std::string current() { return currentSongPath(*app); }
  std::string stored(const char* name) {
    StoredValue v;
    platform.settings().read(SettingsKey, name, v);
    return v.type == ValueType::String ? v.text : std::to_string(v.number);
  }
  SimulatedPlayer& player() { return platform.simulatedPlayer(); }
  long count(const std::string& prefix) {
    auto lines = logMessages();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

}  // namespace

TEST(Playback, TimeTexts) {
  struct {
    int32_t seconds;
    const char* text;
  } cases[] = {{5, "0:05"}, {207, "3:27"}, {-62, "-1:02"}, {3700, "61:40"}, {0, "0:00"}, {-5, "-0:05"}};
  for (const auto& c : cases) EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
  PlayerApp h;
  h.start();
  Playback& p = h.app->playback;
  p.DurationSeconds = 207;
  struct {
    int32_t at;
    const char* elapsed;
    const char* remaining;
  } shown[] = {{62, "1:02", "-2:25"}, {207, "3:27", "0:00"}, {5, "0:05", "-3:22"}};
  for (const auto& s : shown) {
    showTime(*h.app, s.at);
    applyStaleScreens(*h.app);  // as the loop does after each event
    EXPECT_EQ(formatTime(p.texts.elapsedShown), s.elapsed);
    EXPECT_EQ(formatTime(p.texts.remainingShown), s.remaining);
    EXPECT_TRUE(p.texts.remaining.hasPixels());
  }
  // Unknown duration: the elapsed time less a second, without a sign.
  p.DurationSeconds = 0;
  showTime(*h.app, 62);
  applyStaleScreens(*h.app);
  EXPECT_EQ(formatTime(p.texts.remainingShown), "1:01");
  h.quit();
}

TEST(Playback, ATappedSongPlaysAndTheAlbumsPlayThroughByThemselves) {
  PlayerApp h;
  h.store("DebugOn", 1);
  h.start();
  h.tap(100, rowY(0));
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);  // the player slides in
  EXPECT_EQ(h.num("SongLoaded"), 1);
  EXPECT_EQ(h.num("Status"), 0);
  EXPECT_EQ(h.num("middleButtonShown"), 1);
  EXPECT_EQ(h.num("DurationSeconds"), 3);
  EXPECT_EQ(h.num("QueueLength"), 4);
  EXPECT_EQ(h.num("AlbumLength"), 2);
  EXPECT_EQ(h.stored("LastFolder"), h.music);
  EXPECT_EQ(h.stored("CurrentTitle"), "1");
  // Within the album the player goes on by itself; the queue follows.
  EXPECT_EQ(h.app->playback.offeredNext, h.music + "/A/2.mp3");
  h.wait(3100);
  EXPECT_EQ(h.current(), h.music + "/A/2.mp3");
  EXPECT_EQ(h.player().currentPath(), h.music + "/A/2.mp3");
  EXPECT_EQ(h.num("AlbumIndex"), 1);
  EXPECT_EQ(h.app->playback.offeredNext, "");  // B is another folder
  h.wait(3000);
  EXPECT_EQ(h.current(), h.music + "/B/1.mp3");
  EXPECT_EQ(h.num("QueueIndex"), 2);
  EXPECT_EQ(h.num("AlbumIndex"), 0);
  h.wait(3000 + 4000 + 500);  // B to its end, then round to the queue's start
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");
  EXPECT_EQ(h.count("Play:"), 5);
  EXPECT_EQ(queueInvariantBroken(h.app->queue), "");
  h.quit();
}

TEST(Playback, KeysAndCommandsMoveAndAPausedPlayerStaysPaused) {
  PlayerApp h;
  h.start();
  h.tap(100, rowY(1));
  h.key(Key::Right);
  EXPECT_EQ(h.current(), h.music + "/B/1.mp3");
  h.send(CommandEvent{Command::Previous});
  EXPECT_EQ(h.current(), h.music + "/A/2.mp3");
  h.key(Key::F2);
  EXPECT_EQ(h.current(), h.music + "/B/1.mp3");
  h.key(Key::F1);
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");
  h.send(CommandEvent{Command::PlayPause});
  EXPECT_EQ(h.num("Paused"), 1);
  EXPECT_EQ(h.stored("Status"), "1");
  h.send(CommandEvent{Command::Next});
  EXPECT_EQ(h.current(), h.music + "/A/2.mp3");
  EXPECT_EQ(h.num("Paused"), 1);
  h.wait(5000);
  EXPECT_EQ(h.player().position(), 0.0);  // loaded, not started
  h.key(Key::Return);
  h.wait(1500);
  EXPECT_EQ(h.num("PositionSeconds"), 1);  // the position timer runs again
  h.send(CommandEvent{Command::SetVolume, 37});
  EXPECT_EQ(h.player().volume(), 37);
  h.send(CommandEvent{Command::SaveVolume});
  EXPECT_EQ(h.stored("MusicVolume"), "37");
  h.quit();
}

TEST(Playback, AResumedPausedSongWaitsForItsSeekUntilItPlays) {
  PlayerApp h({{"A/1.mp3", 200}});
  h.storeText("LastMusic", h.music + "/A/1.mp3");
  h.store("LastDuration", 95, 4);
  h.store("LastPaused", 1);
  h.start();
  EXPECT_EQ(h.num("SongLoaded"), 1);
  EXPECT_EQ(h.num("Paused"), 1);
  EXPECT_EQ(h.num("SeekPending"), 1);
  EXPECT_EQ(h.num("PositionSeconds"), 95);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  h.send(PlayerEvent{PlayerState::Buffering});
  EXPECT_DOUBLE_EQ(h.player().position(), 95.0);
  EXPECT_EQ(h.num("SeekPending"), 1);  // applied again once it plays
  h.send(CommandEvent{Command::PlayPause});
  EXPECT_EQ(h.num("SeekPending"), 0);
  h.wait(2000);
  EXPECT_EQ(getPosition(*h.app), 97);
  h.quit();
  EXPECT_EQ(h.stored("LastDuration"), "97");
  EXPECT_EQ(h.stored("LastPaused"), "0");
}

TEST(Playback, BufferingAppliesAPendingSeekAndPlaysOn) {
  PlayerApp h({{"A/1.mp3", 100}});
  h.start();
  h.tap(100, rowY(0));
  h.wait(1000);
  Playback& p = h.app->playback;
  p.SeekTarget = 40;
  p.SeekPending = 1;
  h.send(PlayerEvent{PlayerState::Buffering});
  EXPECT_EQ(p.SeekPending, 0);
  EXPECT_EQ(p.Paused, 0);
  h.wait(1000);
  EXPECT_DOUBLE_EQ(h.player().position(), 41.0);
  h.quit();
}

// The log shows each play state by its number, once: a seek's second
// "playing" and a stop bring nothing after them.
TEST(Playback, TheLogNumbersEachPlayStateOnce) {
  PlayerApp h({{"A/1.mp3", 100}});
  h.store("DebugOn", 1);
  h.start();
  h.tap(100, rowY(0));
  h.wait(1000);
  seekTo(*h.app, 50);
  h.wait(100);
  h.app->platform.player().stop();
  h.wait(100);
  std::vector<std::string> lines;
  for (const std::string& line : h.logMessages())
    if (line.rfind("WM_COMMAND", 0) == 0 || line.rfind("playState", 0) == 0) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"WM_COMMAND 6", "WM_COMMAND 3", "playState 3 50",
                                             "WM_COMMAND 2", "WM_COMMAND 3", "WM_COMMAND 1"}));
  h.quit();
}

// A song whose file has no tags takes those the player read, as far as it
// has them; one with tags of its own keeps them, and the last song's ready
// event, handled after this one's load, gives it nothing.
TEST(Playback, TheReadySongsTagsFillOnlyWhatItsFileLacked) {
  struct Case {
    const char* what;
    bool needed;
    const char* song;  // the tags are of
    const char *title, *artist, *album;
    bool stillNeeded;
  } cases[] = {
      {"tags from the player", true, "A/1.mp3", "Night", "Band", "From file", false},
      {"the file had its own", false, "A/1.mp3", "1", "From file", "From file", false},
      {"the last song's", true, "B/1.mp3", "1", "From file", "From file", true},
  };
  for (const Case& c : cases) {
    PlayerApp h({{"A/1.mp3", 100}});
    h.start();
    h.tap(100, rowY(0));
    Playback& p = h.app->playback;
    p.artist = p.album = "From file";
    p.NeedsPlayerTags = c.needed;
    h.send(PlayerEvent{PlayerState::Buffering, TrackTags{h.music + "/" + c.song, "Night", "Band", ""}});
    EXPECT_EQ(p.title, c.title) << c.what;
    EXPECT_EQ(p.artist, c.artist) << c.what;
    EXPECT_EQ(p.album, c.album) << c.what;
    EXPECT_EQ(p.NeedsPlayerTags, c.stillNeeded) << c.what;
    h.quit();
  }
}

TEST(Playback, SameRootKeepsTheQueueAnotherReplacesItAndRepeatWritesAtOnce) {
  PlayerApp h({{"A/1.mp3", 3}, {"A/2.mp3", 3}, {"Other/X/1.mp3", 3}});
  h.store("RepeatAlbum", 3);
  h.start();
  h.tap(100, rowY(1));
  const void* queueData = h.app->queue.PlayQueue.data();
  playFromSongList(*h.app, 0);
  EXPECT_EQ(h.app->queue.PlayQueue.data(), queueData);  // the same queue, not a copy
  Library& lib = h.app->library;
  lib.RootFolder = h.music + "/Other";
  lib.RootSongList = {h.music + "/Other/X/1.mp3"};
  lib.RootSongCount = 1;
  playFromSongList(*h.app, 0);
  EXPECT_EQ(h.app->queue.QueueRoot, h.music + "/Other");
  EXPECT_EQ(h.num("QueueLength"), 1);
  EXPECT_EQ(h.stored("LastFolder"), h.music + "/Other");
  cycleRepeat(*h.app);
  EXPECT_EQ(h.stored("RepeatAlbum"), "0");
  h.quit();
}

TEST(Playback, BadSongsAreSkippedAndAQueueOfThemStopsAfterOnePass) {
  PlayerApp h({{"A/1.mp3", 2}, {"A/2.mp3", 0}, {"B/1.mp3", 0}});
  h.start();
  h.tap(100, rowY(0));
  EXPECT_EQ(h.app->playback.offeredNext, "");  // a song that is no audio is never handed over
  h.wait(2100);                                // A/1 ends; A/2 is no audio and B/1 neither
  EXPECT_EQ(h.count("Cannot play"), 2);
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");  // round again to the good one
  h.tap(20, 20);                                 // the player's top-left button: back to the songs
  h.tap(100, rowY(1));                           // A/2 again, then B/1, then round to A/1
  EXPECT_EQ(h.count("Cannot play"), 4);
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");
  // Only bad songs left once A/1 is gone: one pass, then quiet.
  std::filesystem::remove(h.music + "/A/1.mp3");
  h.wait(5000);
  long failures = h.count("Cannot play");
  EXPECT_EQ(h.count("No song in the queue plays"), 1);
  h.wait(5000);
  EXPECT_EQ(h.count("Cannot play"), failures);
  h.quit();
  EXPECT_EQ(h.stored("LastMusic"), h.music + "/A/1.mp3");  // the last one that played
}

// One message on the player for what keeps the music from being heard:
// the lost output over a song that would not play; each goes with its cause.
TEST(Playback, ThePlayersMessageTellsWhatKeepsTheMusicFromBeingHeardUntilItGoes) {
  PlayerApp h({{"A/1.mp3", 0}, {"A/2.mp3", 2}});
  h.start();
  h.tap(100, rowY(0));  // no audio: skipped to A/2, which plays
  EXPECT_EQ(h.count("Cannot play"), 1);
  EXPECT_EQ(playerMessage(h.app->playback), "");
  std::filesystem::remove(h.music + "/A/2.mp3");
  h.wait(5000);  // A/2 ends; neither plays now
  EXPECT_EQ(h.count("No song in the queue plays"), 1);
  EXPECT_EQ(playerMessage(h.app->playback), "Cannot play 2.mp3");
  EXPECT_TRUE(h.app->playback.texts.message.hasPixels());

  h.send(AudioOutputEvent{AudioOutput::Lost, "Connection terminated"});
  h.send(AudioOutputEvent{AudioOutput::Lost, "Connection terminated"});
  EXPECT_EQ(h.count("Sound output lost: Connection terminated"), 1);
  EXPECT_NE(h.state().find("\"audioOutput\":\"lost\""), std::string::npos);
  EXPECT_EQ(playerMessage(h.app->playback), "No sound output");
  h.send(AudioOutputEvent{AudioOutput::Ok, {}});
  EXPECT_EQ(h.count("Sound output back"), 1);
  EXPECT_NE(h.state().find("\"audioOutput\":\"ok\""), std::string::npos);
  EXPECT_EQ(playerMessage(h.app->playback), "Cannot play 2.mp3");

  writeSong(h.music + "/A/2.mp3", 2);
  h.tap(20, 20);  // back to the songs, and A/2 again
  h.tap(100, rowY(1));
  EXPECT_EQ(playerMessage(h.app->playback), "");
  EXPECT_FALSE(h.app->playback.texts.message.hasPixels());
  h.quit();
}

TEST(Playback, ShuffleAndSeeksTakeTheStopAndLoadWay) {
  PlayerApp h;
  h.start();
  h.tap(100, rowY(0));
  EXPECT_EQ(h.app->playback.offeredNext, h.music + "/A/2.mp3");
  toggleShuffle(*h.app);
  EXPECT_EQ(h.app->playback.offeredNext, "");
  EXPECT_EQ(h.stored("PlayShuffle"), "1");
  toggleShuffle(*h.app);
  EXPECT_EQ(h.app->playback.offeredNext, h.music + "/A/2.mp3");
  seekTo(*h.app, 1);
  EXPECT_EQ(h.app->playback.offeredNext, "");
  h.quit();
}

TEST(Playback, StoredReplayGainReachesThePlayerAndIsNotWrittenAtFirstRun) {
  {
    PlayerApp h;
    h.start();
    EXPECT_EQ(h.player().replayGain(), 0);
    StoredValue v;
    EXPECT_FALSE(h.platform.settings().read(SettingsKey, "ReplayGain", v));
    h.quit();
  }
  PlayerApp h;
  h.store("ReplayGain", 2, 4);
  h.start();
  EXPECT_EQ(h.player().replayGain(), 2);
  h.quit();
}

TEST(Playback, APlayerThatCannotOpenEndsTheStartWithOneMessage) {
  PlayerApp h;
  h.player().refuseToOpen("No sound card");
  h.start();
  EXPECT_TRUE(h.platform.loop().quitting());
  auto calls = h.platform.recordedWindow().calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "message KIV: No sound card"), 1);
  h.quit();
  EXPECT_EQ(h.count("No sound card"), 1);
  EXPECT_EQ(h.count("Closing"), 0);
}

}  // namespace kiv::test

namespace kiv::test {

TEST(Playback, AResumeThatFindsNoSongLeavesNoHalfQueue) {
  PlayerApp h;
  writeSong(h.dir.path() + "/Elsewhere/x.mp3", 3);
  h.storeText("LastMusic", h.dir.path() + "/Elsewhere/x.mp3");
  h.start();
  EXPECT_EQ(h.num("QueueLength"), 0);
  EXPECT_EQ(h.num("SongLoaded"), 0);
  EXPECT_EQ(queueInvariantBroken(h.app->queue), "");
  h.send(CommandEvent{Command::Next});  // nothing to move through
  h.send(CommandEvent{Command::Previous});
  EXPECT_EQ(h.current(), "");
  h.quit();
}

}  // namespace kiv::test
