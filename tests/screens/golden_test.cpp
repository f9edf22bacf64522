// SPDX-License-Identifier: GPL-3.0-or-later
// Whole screens against stored pictures. KIV_UPDATE_GOLDEN=1 rewrites the
// pictures from the current program instead of comparing.
#include <gtest/gtest.h>

#include "screens/golden_picture.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// The root's path shows on screen, so the tree lives at a fixed place. It is
// only ever added to, never removed, so parallel runs can share it.
const std::string GoldenTree = "/tmp/kiv-golden-tree/Music";

void makeGoldenTree() {
  makeTree(GoldenTree,
           {"Albums/Amber Lanes/01 Morning Road.mp3", "Albums/Amber Lanes/02 Harbour Lights.mp3",
            "Albums/Amber Lanes/03 The Long Way Home.mp3", "Albums/Blue Hours/01 Night Shift.mp3",
            "Albums/Blue Hours/02 Quiet Streets.MP3", "Albums/Blue Hours/Bonus/01 Encore.mp3",
            "Albums/Cinder/01 Ash.wav", "Albums/Cinder/02 Ember.wma", "Albums/Cinder/03 Flame.mp2",
            "Albums/Cinder/04 Smoke.mp3", "Albums/Cinder/05 Spark.mp3", "Albums/Cinder/06 Glow.mp3",
            "Albums/Cinder/07 Coal.mp3", "Albums/Cinder/08 Soot.mp3", "Podcasts/Episode 1.mp3",
            "Singles/", ".hidden/secret.mp3"});
}

// The screens are reached by taps from the song list, and the track list is reached through the
// player.
enum class Shown { SongList, Folders, Player, TrackList };

// The name is both the test's suffix and the stored picture's file name, so changing it means
// storing the picture again.
struct Case {
  const char* name;
  int width, height, scale;
  Shown shown;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Golden : public ::testing::TestWithParam<Case> {};

TEST_P(Golden, ScreenMatchesItsPicture) {
  const Case& c = GetParam();
  makeGoldenTree();
  ScreenApp h(panel(c.width, c.height, c.scale));
  // The tree's files are empty: the player is told they are three-minute
  // songs, so the player's screens show music playing, not a failure.
  h.platform.simulatedPlayer().setSongFacts([](const std::string&) {
    SongFacts song;
    song.playable = true;
    song.seconds = 180;
    return song;
  });
  h.startOn(GoldenTree + "/Albums");
  h.wait(700);
  const LayoutPositions& bar = h.app->lists.pos;
  if (c.shown == Shown::Folders) {
    h.tap(bar.backButtonX + 10, bar.backButtonY + 14);  // Back
    h.wait(700);
  }
  if (c.shown == Shown::Player || c.shown == Shown::TrackList) {
    h.tap(100, 60);   // the first song
    h.tap(120, 150);  // the info strip
    h.wait(700);
  }
  if (c.shown == Shown::TrackList) {
    h.tap(h.app->geometry.touchWidth - 15, 20);  // the track list's button
    h.wait(700);
  }
  const FrameCapture& capture = h.platform.capture();
  ASSERT_TRUE(capture.hasFrame());
  expectGoldenPicture(capture.frame(), capture.frameWidth(), capture.frameHeight(), c.name,
                      &h.app->display);
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden,
                         ::testing::Values(Case{"song_list_240x320", 240, 320, 1, Shown::SongList},
                                           Case{"folder_view_240x320", 240, 320, 1, Shown::Folders},
                                           Case{"now_playing_240x320", 240, 320, 1, Shown::Player},
                                           Case{"track_list_240x320", 240, 320, 1, Shown::TrackList},
                                           Case{"song_list_480x640", 480, 640, 2, Shown::SongList},
                                           Case{"folder_view_480x640", 480, 640, 2, Shown::Folders},
                                           Case{"now_playing_480x640", 480, 640, 2, Shown::Player},
                                           Case{"track_list_480x640", 480, 640, 2, Shown::TrackList},
                                           // A 5.7-inch phone: its own skin, 240x480 units.
                                           Case{"song_list_720x1440", 720, 1440, 3, Shown::SongList},
                                           Case{"now_playing_720x1440", 720, 1440, 3, Shown::Player},

                                           Case{"song_list_480x320", 480, 320, 1, Shown::SongList},
                                           Case{"folder_view_480x320", 480, 320, 1, Shown::Folders},
                                           Case{"now_playing_480x320", 480, 320, 1, Shown::Player},
                                           Case{"track_list_480x320", 480, 320, 1, Shown::TrackList},
                                           Case{"song_list_800x480", 800, 480, 2, Shown::SongList},
                                           Case{"folder_view_800x480", 800, 480, 2, Shown::Folders},
                                           Case{"now_playing_800x480", 800, 480, 2, Shown::Player},
                                           Case{"track_list_800x480", 800, 480, 2, Shown::TrackList},
                                           Case{"song_list_1024x600", 1024, 600, 2, Shown::SongList},
                                           Case{"folder_view_1024x600", 1024, 600, 2, Shown::Folders},
                                           Case{"now_playing_1024x600", 1024, 600, 2, Shown::Player},
                                           Case{"track_list_1024x600", 1024, 600, 2, Shown::TrackList}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiv::test
