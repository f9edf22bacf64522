// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keys.h"

#include <algorithm>
#include <climits>

#include "context/app.h"
#include "playback/playback.h"
#include "screens/find_field.h"
#include "screens/window_actions.h"
#include "device/power.h"
#include "playback/song_moves.h"

namespace kiv {

// Turns key presses and releases into actions. A press is remapped for the rotation and offered to
// findKeyDown; if that does not take it, it changes the volume, quits, goes to the background or
// moves the seek target. The release stores the volume, carries out the seek, or pauses and
// changes songs and albums. Both sides share app.keys: presses count up seekRepeatCount, and the
// release reads and clears it.
Key remapArrowKey(Key key, Rotation device, Rotation draw) {
  if (key < Key::Left || key > Key::Down) return key;
  using enum Key;
  // Rows give what LEFT, UP, RIGHT, DOWN become.
  static const Key quarterLeft[4] = {Up, Right, Down, Left};
  static const Key quarterRight[4] = {Down, Left, Up, Right};
  static const Key halfTurn[4] = {Right, Down, Left, Up};
  using R = Rotation;
  // Stays null for every pair not named below, equal rotations among them, and the key then passes
  // unchanged.
  const Key* row = nullptr;
  if ((device == R::Upright && draw == R::Left) || (device == R::Right && draw == R::Upright))
    row = quarterLeft;
  else if ((device == R::Upright && draw == R::Right) || (device == R::Left && draw == R::Upright))
    row = quarterRight;
  else if ((device == R::Left && draw == R::Right) || (device == R::Right && draw == R::Left))
    row = halfTurn;
  // With the device Upright and the drawing Left, a pressed Left is index 0 of quarterLeft and
  // comes out as Up. The index relies on the four arrows standing in a row in Key.
  return row ? row[static_cast<uint32_t>(key) - static_cast<uint32_t>(Left)] : key;
}

void volumeStep(App& app, int step) {
  int v = getVolume(app) + step;
  setVolume(app, v < 0 ? 0 : std::min(v, 100));
  // Read back from the player, so the setting holds the volume in force and not the one asked for.
  app.settings.MusicVolume = static_cast<uint32_t>(getVolume(app));
}

static void fastSeek(App& app, Key key) {
  KeyState& k = app.keys;
  Playback& p = app.playback;
  if (k.seekRepeatCount == INT32_MAX) return;
  ++k.seekRepeatCount;
  k.seeking = 1;
  // The step grows by 5 seconds with each repeat: from position 100, the third press of Right aims
  // at 115. The target is held between 0 and the duration.
  int64_t step = 5ll * k.seekRepeatCount;
  int64_t t = key == Key::Right ? std::min<int64_t>(p.PositionSeconds + step, p.DurationSeconds)
                                : std::max<int64_t>(p.PositionSeconds - step, 0);
  p.SeekTarget = static_cast<int32_t>(t);
  const NowPlayingScreen& l = app.nowPlaying;
  // 50 of 200 seconds on a bar of length 400 gives 100; an unknown duration of 0 gives 0 instead
  // of a division by zero.
  int64_t along = p.DurationSeconds ? t * l.seekBarLength / p.DurationSeconds : 0;
  k.seekThumbX = static_cast<int32_t>(l.seekX + along - (l.seekThumbWidth / 2) / app.geometry.uiScale);
  showTime(app, p.SeekTarget);
}

void onKeyDown(App& app, Key key) {
  if (key != Key::App3) wakeOnInput(app);  // the backlight key switches it itself
  restartBacklightTimers(app);
  key = remapArrowKey(key, app.geometry.deviceRotation, app.geometry.drawRotation);
  if (findKeyDown(app, key)) return;
  switch (key) {
    case Key::VolumeUp:
    case Key::Up: volumeStep(app, +6); break;
    case Key::VolumeDown:
    case Key::Down: volumeStep(app, -4); break;
    case Key::End:
    case Key::System2: minimiseToBackground(app); break;
    case Key::Talk: requestQuit(app); break;
    case Key::Left:
    case Key::Right:
      if (app.lists.viewMode == ViewMode::PlayerView && app.nowPlaying.infoVisible &&
          !app.nowPlaying.trackListShown)
        fastSeek(app, key);
      break;
    default: break;
  }
}

void onKeyUp(App& app, Key key) {
  key = remapArrowKey(key, app.geometry.deviceRotation, app.geometry.drawRotation);
  switch (key) {
    case Key::VolumeUp:
    case Key::VolumeDown:
    case Key::Up:
    case Key::Down:
      // Stored on release only, so holding the key does not write the setting at each repeat.
      writeSetting(app.platform.settings(), "MusicVolume", app.settings.MusicVolume);
      return;
    case Key::App3:
      if (app.keys.backlightKeyToggle) {
        app.keys.backlightKeyToggle = 0;
        setBacklight(app, true);
      } else {
        setBacklight(app, false);
        app.keys.backlightKeyToggle = 1;
      }
      return;
    default: break;
  }
  if (backlightIsOn(app)) app.keys.backlightKeyToggle = 0;
  if (app.keys.keyGuard) return;
  if (app.lists.viewMode != ViewMode::PlayerView && app.lists.viewMode != ViewMode::AlbumFlowView)
    return;
  // A press that fastSeek counted ends here with a single seek to its last target, and the return
  // keeps the same release from also changing the song.
  if (app.keys.seekRepeatCount > 0) {
    if (app.keys.seeking) {
      app.keys.seeking = 0;
      seekTo(app, app.playback.SeekTarget);
    }
    app.keys.seekRepeatCount = 0;
    return;
  }
  switch (key) {
    case Key::Return: togglePause(app); break;
    case Key::Left: previousSong(app); break;
    case Key::Right:
      app.playback.SeekPending = 0;
      if (app.settings.PlayShuffle == 1)
        shuffleSong(app);
      else
        nextSong(app);
      break;
    case Key::F1: previousAlbum(app); break;
    case Key::F2: nextAlbum(app); break;
    default: break;
  }
}

}  // namespace kiv
