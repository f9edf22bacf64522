#include "app/keys.h"

#include <algorithm>
#include <climits>

#include "app/app.h"
#include "app/window_proc.h"
#include "device/power.h"
#include "library/play_queue.h"

namespace kiv {

uint32_t remapArrowKey(uint32_t key, int deviceRotation, int drawRotation) {
  if (key < VkLeft || key > VkDown) return key;
  // Rows give what LEFT, UP, RIGHT, DOWN become.
  static const uint32_t quarterLeft[4] = {VkUp, VkRight, VkDown, VkLeft};
  static const uint32_t quarterRight[4] = {VkDown, VkLeft, VkUp, VkRight};
  static const uint32_t halfTurn[4] = {VkRight, VkDown, VkLeft, VkUp};
  const uint32_t* row = nullptr;
  if ((deviceRotation == 0 && drawRotation == 1) || (deviceRotation == 4 && drawRotation == 0)) row = quarterLeft;
  else if ((deviceRotation == 0 && drawRotation == 4) || (deviceRotation == 1 && drawRotation == 0)) row = quarterRight;
  else if ((deviceRotation == 1 && drawRotation == 4) || (deviceRotation == 4 && drawRotation == 1)) row = halfTurn;
  return row ? row[key - VkLeft] : key;
}

void volumeStep(App& app, int step) {
  int v = getVolume(app) + step;
  setVolume(app, v < 0 ? 0 : std::min(v, 100));
  app.settings.MusicVolume = static_cast<uint32_t>(getVolume(app));
}

static void fastSeek(App& app, uint32_t key) {
  KeyState& k = app.keys;
  Playback& p = app.playback;
  if (k.seekRepeatCount == INT32_MAX) return;
  ++k.seekRepeatCount;
  k.seeking = 1;
  int64_t step = 5ll * k.seekRepeatCount;
  int64_t t = key == VkRight ? std::min<int64_t>(p.PositionSeconds + step, p.DurationSeconds)
                             : std::max<int64_t>(p.PositionSeconds - step, 0);
  p.SeekTarget = static_cast<int32_t>(t);
  const NowPlayingScreen& l = app.nowPlaying;
  int64_t along = p.DurationSeconds ? t * l.seekBarLength / p.DurationSeconds : 0;
  k.seekThumbX = static_cast<int32_t>(l.seekX + along - (l.seekThumbWidth / 2) / app.geometry.uiScale);
  showTime(app, p.SeekTarget);
}

void onKeyDown(App& app, uint32_t key) {
  restartBacklightTimers(app);
  key = remapArrowKey(key, app.geometry.deviceRotation, app.geometry.drawRotation);
  switch (key) {
    case VkF6:
    case VkUp:
      volumeStep(app, +6);
      break;
    case VkF7:
    case VkDown:
      volumeStep(app, -4);
      break;
    case VkF4:
    case VkSystem2:
      minimiseToBackground(app);
      break;
    case VkF3:
      requestQuit(app);
      break;
    case VkLeft:
    case VkRight:
      if (app.lists.viewMode == ViewMode::PlayerView && app.nowPlaying.infoVisible && !app.nowPlaying.trackListShown)
        fastSeek(app, key);
      break;
    default:
      break;
  }
}

void onKeyUp(App& app, uint32_t key) {
  key = remapArrowKey(key, app.geometry.deviceRotation, app.geometry.drawRotation);
  switch (key) {
    case VkF6:
    case VkF7:
    case VkUp:
    case VkDown:
      writeSetting(app.platform.settings(), "MusicVolume", app.settings.MusicVolume);
      return;
    case VkApp3:
      if (app.keys.backlightKeyToggle) {
        app.keys.backlightKeyToggle = 0;
        setBacklight(app, true);
      } else {
        setBacklight(app, false);
        app.keys.backlightKeyToggle = 1;
      }
      return;
    default:
      break;
  }
  if (backlightIsOn(app)) app.keys.backlightKeyToggle = 0;
  if (app.keys.keyGuard) return;
  if (app.lists.viewMode != ViewMode::PlayerView && app.lists.viewMode != ViewMode::AlbumFlowView) return;
  if (app.keys.seekRepeatCount > 0) {
    if (app.keys.seeking) {
      app.keys.seeking = 0;
      seekTo(app, app.playback.SeekTarget);
    }
    app.keys.seekRepeatCount = 0;
    return;
  }
  switch (key) {
    case VkReturn:
      togglePause(app);
      break;
    case VkLeft:
      previousSong(app);
      break;
    case VkRight:
      app.playback.SeekPending = 0;
      if (app.settings.PlayShuffle == 1) shuffleSong(app);
      else nextSong(app);
      break;
    case VkF1:
      previousAlbum(app);
      break;
    case VkF2:
      nextAlbum(app);
      break;
    default:
      break;
  }
}

}  // namespace kiv
