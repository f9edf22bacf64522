// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the now-playing screen: two albums of songs that measure
// as long as asked, the first song tapped in the song list.
#pragma once

#include <string>

#include "context/settings.h"
#include "playback/song_moves.h"
#include "screens/screen_app.h"
#include "support/song_files.h"

namespace kiv::test {

// Touch points on a 240 x 320 screen with the default skin.
struct PlayerPoints {
  static constexpr int SongRowY = 60, SongRowHeight = 28;
  static constexpr int CoverX = 120, CoverY = 150;
  static constexpr int PlayX = 120, NextX = 168, PrevX = 72, TransportY = 285;
  static constexpr int RepeatX = 15, ShuffleX = 225, ToggleY = 80;
  static constexpr int VolumeY = 310;
  static constexpr int LeftTopX = 20, RightTopX = 225, TopY = 20;
};

struct PlayerApp : ScreenApp {
  std::string music;
  explicit PlayerApp(int songsInA = 3, PlatformOptions options = panel(240, 320, 1))
      : ScreenApp(options) {
    music = dir.path() + "/Music";
    for (int i = 1; i <= songsInA; ++i) writeSong(music + "/A/" + std::to_string(100 + i) + ".mp3", 100);
    writeSong(music + "/B/1.mp3", 100);
    writeSong(music + "/B/2.mp3", 100);
  }
  // Starts on the song list and taps song `row`.
  void playRow(int row = 0) {
    startOn(music);
    wait(100);
    tap(120, PlayerPoints::SongRowY + PlayerPoints::SongRowHeight * row);
    wait(300);
  }
  NowPlayingScreen& np() { return app->nowPlaying; }
  std::string current() { return currentSongPath(*app); }
  std::string song(const char* album, int n) {
    return music + "/" + album + "/" + std::to_string(n) + ".mp3";
  }
  std::string stored(const char* name) {
    StoredValue v;
    if (!platform.settings().read(SettingsKey, name, v)) return "-";
    return v.type == ValueType::String ? v.text : std::to_string(v.number);
  }
  int presents() { return platform.capture().presentCount(); }
};

}  // namespace kiv::test
