// SPDX-License-Identifier: GPL-3.0-or-later
// The main thread's side of remote control: what it publishes, how it
// answers the requests a remote posts, and songs or folders opened from
// outside.
#include "app/remote_control.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/play_queue.h"
#include "app/open_path.h"
#include "screens/screen_app.h"
#include "support/song_files.h"

namespace kiv::test {
namespace {

// Album A: two songs of 30 s, the first tagged; B: one of 30 s.
struct RemoteApp : ScreenApp {
  std::string music;
  RemoteApp() {
    music = dir.path() + "/Music";
    // copy_file makes no folders, so A has to exist before the tagged song goes in.
    std::filesystem::create_directories(music + "/A");
    std::filesystem::copy_file(KIV_TEST_DATA "/media/mono_id3v1.mp3", music + "/A/1.mp3");
    writeSong(music + "/A/2.mp3", 30);
    writeSong(music + "/B/1.mp3", 30);
  }
  // Kept out of the constructor so that a test can store settings first, as the last one here
  // does.
  void begin() {
    startOn(music);
    wait(100);
  }
  std::string current() { return cursorSong(app->queue); }
  Playback& playback() { return app->playback; }
  // Goes in as an event, the way a remote's request reaches the main thread, so the tests cover
  // the handling and not just the functions behind it.
  void request(RemoteRequest r, int64_t value = 0, std::string trackId = {}) {
    send(RemoteRequestEvent{r, value, std::move(trackId)});
  }
  // Opens A/2.mp3, the untagged song, and makes A the root. A failed assertion in here leaves this
  // helper but not the test that called it.
  void playFirst() {
    ASSERT_TRUE(openPath(*app, music + "/A/2.mp3"));
    wait(100);
  }
};

TEST(RemoteControl, StartsWithTheProgramAndSnapshotsWhatIsPlaying) {
  RemoteApp h;
  h.begin();
  EXPECT_TRUE(h.platform.recordedRemote().started());
  PlayerSnapshot idle = playerSnapshot(*h.app);
  EXPECT_FALSE(idle.loaded);
  EXPECT_EQ(idle.trackId, "");
  // Opened directly and not by an event, so that the result can be checked. The snapshot is taken
  // with no wait, so the song must be loaded by the time the call returns.
  ASSERT_TRUE(openPath(*h.app, h.music + "/A/1.mp3"));
  PlayerSnapshot s = playerSnapshot(*h.app);
  EXPECT_TRUE(s.loaded);
  EXPECT_FALSE(s.paused);
  EXPECT_EQ(s.path, h.music + "/A/1.mp3");
  EXPECT_EQ(s.title, "Old Tag Song");
  EXPECT_EQ(s.artist, "Old Artist");
  EXPECT_EQ(s.album, "Old Album");
  EXPECT_EQ(s.trackNumber, 1);
  EXPECT_GT(s.lengthUs, 0);
  // A is now the root and holds two songs, so there is one to go on to.
  EXPECT_TRUE(s.canGoNext);
  EXPECT_EQ(s.trackId, trackIdOf(h.music + "/A/1.mp3"));
  // The id has the form of a D-Bus object path. It is made from the song's path, so a remote can
  // name the song it means.
  EXPECT_EQ(s.trackId.rfind("/org/kiv/track/t", 0), 0u);
  h.send(CommandEvent{Command::RemoteNext});
  PlayerSnapshot next = playerSnapshot(*h.app);
  EXPECT_NE(next.trackId, s.trackId);
  EXPECT_EQ(next.trackNumber, 2);
  EXPECT_EQ(next.artist, "");  // the untagged song carries nothing over
  h.quit();
  EXPECT_FALSE(h.platform.recordedRemote().started());
}

TEST(RemoteControl, PlayPauseAndStopAskForAStateAndNeverToggleBack) {
  RemoteApp h;
  h.begin();
  h.request(RemoteRequest::Play);  // nothing loaded: nothing starts
  EXPECT_FALSE(h.playback().SongLoaded);
  h.playFirst();
  // The steps run in one sequence, each from the state the last one left. The second Pause must
  // leave 1 and the repeated Play 0, where a toggle would flip them.
  struct Step {
    RemoteRequest request;
    int pausedAfter;
  } steps[] = {{RemoteRequest::Play, 0}, {RemoteRequest::Pause, 1}, {RemoteRequest::Pause, 1},
               {RemoteRequest::Play, 0}, {RemoteRequest::Play, 0},  {RemoteRequest::Pause, 1}};
  for (const Step& s : steps) {
    h.request(s.request);
    EXPECT_EQ(h.playback().Paused, s.pausedAfter) << static_cast<int>(s.request);
  }
  h.quit();
}

TEST(RemoteControl, SeeksAreCountedStalePositionsIgnoredAndASeekPastTheEndMovesOn) {
  RemoteApp h;
  h.begin();
  h.playFirst();
  const std::string id = trackIdOf(h.current());
  const uint32_t seeks = h.playback().seekCount;
  // Positions are in microseconds: 12000000 is 12 s into a song of 30 s.
  h.request(RemoteRequest::SetPosition, 12000000, id);
  EXPECT_EQ(h.playback().PositionSeconds, 12);
  EXPECT_EQ(h.playback().seekCount, seeks + 1);
  h.request(RemoteRequest::SetPosition, 20000000, trackIdOf(h.music + "/A/1.mp3"));  // another song's
  // This one and the next carry the right id, so it is the position that gets them refused: one
  // lies before the start, the other is 31 s in a song of 30 s.
  h.request(RemoteRequest::SetPosition, -1, id);
  h.request(RemoteRequest::SetPosition, 31000000, id);  // past the end
  EXPECT_EQ(h.playback().PositionSeconds, 12);
  // Seek counts from the present position and names no song: 12 s less 5 s gives 7.
  h.request(RemoteRequest::Seek, -5000000);
  EXPECT_EQ(h.playback().PositionSeconds, 7);
  // 7 s less 60 s would be -53 s, so the position stops at 0.
  h.request(RemoteRequest::Seek, -60000000);
  EXPECT_EQ(h.playback().PositionSeconds, 0);
  // From 0 to 45 s is past the end of the 30 s song. Unlike SetPosition, which ignored 31 s, this
  // moves on, and from A/2.mp3, the last song of the root, the next one is A/1.mp3 again.
  h.request(RemoteRequest::Seek, 45000000);
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");  // the next song of the root A
  h.quit();
}

TEST(RemoteControl, LoopAndShuffleAreStoredLikeTheButtons) {
  RemoteApp h;
  h.begin();
  h.request(RemoteRequest::Repeat, 2);
  h.request(RemoteRequest::Shuffle, 1);
  h.request(RemoteRequest::Repeat, 7);  // no such mode: left as it was
  EXPECT_EQ(h.app->settings.RepeatAlbum, 2);
  EXPECT_EQ(h.app->settings.PlayShuffle, 1);
  StoredValue v;
  // Read back from the stored settings: a change in memory alone would be lost at the next start.
  ASSERT_TRUE(h.platform.settings().read(SettingsKey, "RepeatAlbum", v));
  EXPECT_EQ(v.number, 2u);
  PlayerSnapshot s = playerSnapshot(*h.app);
  EXPECT_EQ(s.repeat, 2);
  EXPECT_TRUE(s.shuffle);
  h.quit();
}

TEST(RemoteControl, AVolumeIsKeptForTheNextStart) {
  RemoteApp h;
  h.begin();
  // One request has to reach four places: the setting in memory, the player, the stored value and
  // the snapshot shown to remotes.
  h.request(RemoteRequest::Volume, 64);
  EXPECT_EQ(h.app->settings.MusicVolume, 64u);
  EXPECT_EQ(h.platform.player().volume(), 64);
  StoredValue v;
  ASSERT_TRUE(h.platform.settings().read(SettingsKey, "MusicVolume", v));
  EXPECT_EQ(v.number, 64u);
  EXPECT_EQ(playerSnapshot(*h.app).volume, 64);
  h.quit();
}

// Presses of Next or Previous that waited together move as far as they
// say, and only the song they end at is loaded.
TEST(RemoteControl, CountedPressesMoveAsFarAndLoadOneSong) {
  RemoteApp h;
  h.begin();
  // The root is the whole music folder here, so the order is A/1, A/2, B/1 and Next can cross from
  // one album to the other.
  ASSERT_TRUE(openPath(*h.app, h.music));
  ASSERT_EQ(h.current(), h.music + "/A/1.mp3");
  // Each step starts at the song where the last one ended. From A/1 two Nexts reach B/1, two
  // Previous come back to A/1, one Next gives A/2, and a count of 0 still moves one song, back to
  // A/1.
  struct Step {
    Command id;
    intptr_t presses;
    const char* song;
    int albumLength;  // the album list follows the song's album
  } steps[] = {{Command::RemoteNext, 2, "/B/1.mp3", 1},
               {Command::RemotePrevious, 2, "/A/1.mp3", 2},
               {Command::Next, 1, "/A/2.mp3", 2},
               {Command::Previous, 0, "/A/1.mp3", 2}};
  for (const Step& s : steps) {
    // Taken anew in each step. Two presses must still add just one load, so the song passed over
    // in between is never loaded.
    const int loads = h.platform.simulatedPlayer().loads();
    h.send(CommandEvent{s.id, s.presses});
    EXPECT_EQ(h.current(), h.music + s.song) << static_cast<int>(s.id);
    EXPECT_EQ(h.platform.simulatedPlayer().currentPath(), h.music + s.song);
    EXPECT_EQ(h.platform.simulatedPlayer().loads(), loads + 1) << static_cast<int>(s.id);
    EXPECT_EQ(h.app->queue.AlbumLength, s.albumLength) << static_cast<int>(s.id);
  }
  h.quit();
}

TEST(OpenPath, AFolderPlaysFromItsFirstSongAndASongPlaysWithItsFolderAsTheRoot) {
  RemoteApp h;
  h.begin();
  // The slash at the end here and the double one in the next path must be gone from the stored
  // paths, which are compared as text.
  h.send(OpenPathEvent{h.music + "/B/"});
  EXPECT_EQ(h.app->library.RootFolder, h.music + "/B");
  EXPECT_EQ(h.current(), h.music + "/B/1.mp3");
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  h.send(OpenPathEvent{h.music + "/A//2.mp3"});
  EXPECT_EQ(h.app->library.RootFolder, h.music + "/A");
  EXPECT_EQ(h.current(), h.music + "/A/2.mp3");
  EXPECT_EQ(h.app->library.BrowseFolder, h.music + "/A");
  EXPECT_EQ(h.app->library.SavedBrowseFolder, h.music);  // back goes to the parent
  h.quit();
}

TEST(OpenPath, WhatHoldsNoSongChangesNothingThatPlays) {
  RemoteApp h;
  h.begin();
  h.playFirst();
  std::filesystem::create_directories(h.music + "/Empty");
  std::filesystem::create_directories(h.music + "/Docs");
  std::ofstream(h.music + "/A/notes.txt") << "x";
  std::ofstream(h.music + "/Docs/notes.txt") << "x";
  // The empty folder comes last: the root is not checked for it, and whatever it does to the list
  // cannot disturb the checks of the other paths.
  for (const std::string& path :
       {h.music + "/missing.mp3", std::string("relative/1.mp3"), h.music + "/A/notes.txt",
        h.music + "/Docs/notes.txt", h.music + "/Empty"}) {
    EXPECT_FALSE(openPath(*h.app, path)) << path;
    EXPECT_EQ(h.current(), h.music + "/A/2.mp3") << path;
    EXPECT_TRUE(h.playback().SongLoaded);
    // A file that is no song leaves the song list as it was.
    if (path != h.music + "/Empty") {
      EXPECT_EQ(h.app->library.RootFolder, h.music + "/A") << path;
    }
  }
  h.quit();
}

TEST(OpenPath, ASongGivenAtTheStartWinsOverTheResumedOne) {
  RemoteApp h;
  // Calls startOn() itself instead of begin(), whose wait would let the resume timer run before
  // the path is sent.
  h.store("SaveLastMusic", 1);
  h.storeText("LastMusic", h.music + "/A/2.mp3");
  h.startOn(h.music);
  h.send(OpenPathEvent{h.music + "/A/1.mp3"});  // before the resume's timer
  // Long enough for a resume timer left running to fire and bring A/2.mp3 back.
  h.wait(500);
  EXPECT_EQ(h.current(), h.music + "/A/1.mp3");
  h.quit();
}

}  // namespace
}  // namespace kiv::test
