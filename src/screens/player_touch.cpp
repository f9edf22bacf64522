// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/player_touch.h"

#include <algorithm>

#include "context/app.h"
#include "context/pointer_state.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/flip_transition.h"
#include "context/player_geometry.h"
#include "screens/list_touch.h"
#include "screens/player_layout.h"
#include "screens/player_screen.h"
#include "screens/screen_table.h"
#include "screens/scroll_list.h"
#include "screens/slide_transition.h"
#include "screens/song_change.h"
#include "screens/tap_rules.h"
#include "screens/touch_rect.h"
#include "screens/touch_targets.h"

namespace kiv {

namespace {

using G = PlayerGeometry;
constexpr int TopStrip = G::TopStrip, TopButtonSize = G::TopButtonSize;
constexpr int ContentTop = G::ContentTop;
// A horizontal swipe this long on the player changes the album; it counts
// only between the top and bottom margins, below the top bar band. Vertical
// swipes at the sides open the album flow, within the same margins.
constexpr double AlbumSwipeDistance = 100;
constexpr int SwipeMargin = 50;
constexpr int SwipeBandBelowTopBars = 16;
constexpr uint32_t AlbumSwipeRestLimitMs = 150;

// A skin picture at pixel position (x, y), as a touch rectangle.
TouchRect pictureRect(const App& app, const Surface& picture, int x, int y) {
  const int s = app.geometry.uiScale;
  return {x / s, y / s, (x + picture.width) / s, (y + picture.height) / s};
}

// The volume band starts below the transport buttons.
int volumeBandTop(const App& app) {
  const int s = app.geometry.uiScale;
  const int transportBottom = (app.nowPlaying.at.transportY + app.skin.play.height) / s;
  return std::max(app.nowPlaying.at.volumeKnobY / s + 1, transportBottom);
}

TouchRect playRect(const App& app) {
  const Surface& play = app.playback.Paused ? app.skin.play : app.skin.pause;
  return pictureRect(app, play, app.nowPlaying.at.playX, app.nowPlaying.at.transportY);
}
TouchRect nextRect(const App& app) {
  return pictureRect(app, app.skin.forward, app.nowPlaying.at.nextX, app.nowPlaying.at.transportY);
}
TouchRect prevRect(const App& app) {
  return pictureRect(app, app.skin.backward, app.nowPlaying.at.prevX, app.nowPlaying.at.transportY);
}

TouchRect repeatRect(const App& app) {
  const int s = app.geometry.uiScale, p = app.nowPlaying.at.barH;
  const int top = p / s + G::TopBarHeight, left = app.nowPlaying.at.paneX;
  return {left, top, left + app.skin.repeatFrameWidth / s, top + p / s};
}
int paneRight(const App& app) { return app.nowPlaying.at.paneX + app.nowPlaying.at.paneWidth; }
TouchRect shuffleRect(const App& app) {
  TouchRect r = repeatRect(app);
  const int right = paneRight(app);
  return {right - (r.x2 - r.x1), r.y1, right, r.y2};
}

TouchRect leftTopRect(const App& app) {
  const int left = app.nowPlaying.at.paneX;
  return {left, 0, left + TopButtonSize, ContentTop};
}
TouchRect rightTopRect(const App& app) {
  const int right = paneRight(app);
  return {right - TopButtonSize, 0, right, ContentTop};
}

bool stripShown(const App& app) { return app.nowPlaying.infoVisible && !app.nowPlaying.trackListShown; }
bool softKeys(const App& app) { return !app.settings.NoSoftKey; }

// Where the track list's rows answer: below the top strip, above the
// transport, as wide as the list.
TouchRect trackRowsRect(const App& app) {
  const PlayerLayout& at = app.nowPlaying.at;
  const int s = app.geometry.uiScale;
  return {0, std::max(ContentTop, at.trackListTop / s), at.trackListWidth / s,
          app.geometry.touchHeight - G::BarAreaHeight};
}

// The track row under touch (x, y), or -1: the list's top follows the
// info bar and the scroll offset.
int trackRowAt(const App& app, int x, int y) {
  const PlayerLayout& at = app.nowPlaying.at;
  const int s = app.geometry.uiScale;
  const int scroll = app.pointer.trackList.offset;
  if (y < at.trackListTop / s + scroll || x >= trackRowsRect(app).x2) return -1;
  int row = (s * (y - scroll) - at.trackListTop) / app.lists.metrics.trackRowHeight;
  return row >= 0 && row < app.queue.AlbumLength ? row : -1;
}

bool markTrackRow(App& app, int x, int y) {
  RowMark& mark = app.nowPlaying.trackMark;
  int row = trackRowAt(app, x, y);
  if (row < 0) return false;
  const int s = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  mark.active = true;
  mark.row = row;
  mark.x1 = 0;
  mark.x2 = app.nowPlaying.at.trackListWidth;
  mark.y1 = app.nowPlaying.at.trackListTop + s * app.pointer.trackList.offset + row * r;
  mark.y2 = mark.y1 + r;
  return true;
}

// The seek knob with its thumb at touch x, over the knob's band.
TouchRect seekKnobRect(const App& app, int thumb) {
  const int s = app.geometry.uiScale, w = app.skin.seekKnob.width, h = app.skin.seekKnob.height;
  const int knobY = app.nowPlaying.at.progressKnobY;
  return {thumb - w / s, (knobY - h) / s, thumb + 2 * w / s, (knobY + 2 * h) / s};
}

// The volume knob at pixel x, over the volume band to the screen's bottom.
TouchRect volumeKnobRect(const App& app, int knob) {
  const int s = app.geometry.uiScale, w = app.skin.volumeKnob.width;
  return {(knob - w) / s, volumeBandTop(app), (knob + 2 * w) / s, app.geometry.touchHeight};
}

bool onSeekKnob(const App& app, int x, int y) {
  return stripShown(app) && seekKnobRect(app, app.keys.seekThumbX).contains(x, y);
}

bool onVolumeKnob(const App& app, int x, int y) {
  return softKeys(app) && y > TopStrip && volumeKnobRect(app, app.nowPlaying.volumeKnobX).contains(x, y);
}

void pressContent(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  const Geometry& g = app.geometry;
  if (stripShown(app)) {
    np.repeatPressed = repeatRect(app).contains(x, y);
    np.shufflePressed = shuffleRect(app).contains(x, y);
    if (np.repeatPressed || np.shufflePressed) return;
  }
  if (!TouchRect{0, ContentTop, g.touchWidth, g.touchHeight - G::BarAreaHeight}.contains(x, y)) return;
  startDrag(app, x, y);
  if (np.trackListShown && markTrackRow(app, x, y)) app.pointer.rowPressed = 1;
}

void backToSongList(App& app) {
  ListScreens& lists = app.lists;
  stopGlide(app.pointer);
  snapshotSongList(app);
  slideTransition(app, app.transition.snapshot, blankScreen(app), 0, 0, 0, 0, SlideRight, false,
                  SlideStepDelayMs, false, BarFollowsLeft, PlayerFollowsRight);
  ScrollList& songs = app.pointer.songList;
  applyScrollLimits(songs, lists.songLimits);
  songs.offset = std::clamp(lists.lastSongListPos, songs.minOffset, songs.maxOffset);
  lists.viewMode = ViewMode::SongListView;
}

// The cover turns away and the track list turns in, or back.
void flipCoverAndTrackList(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  if (!np.trackListCurrent) {
    buildTrackListPanel(app);
    np.trackListCurrent = true;
  }
  const Surface& cover = np.art.hasAlbumPicture ? np.art.albumPicture : app.skin.defaultAlbumPicture;
  const int listY = np.at.trackListTop + app.geometry.uiScale * app.pointer.trackList.offset;
  if (np.trackListShown)
    flipTransition(app, np.trackListPanel, cover, listY, np.art.albumPictureY, false, true,
                   FlipLeftStaysTall, false);
  else
    flipTransition(app, cover, np.trackListPanel, np.art.albumPictureY, listY, true, false,
                   FlipRightStaysTall, false);
}

void releaseTopStrip(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  if (np.leftTopPressed && leftTopRect(app).contains(x, y))
    backToSongList(app);
  else if (np.rightTopPressed && rightTopRect(app).contains(x, y))
    flipCoverAndTrackList(app);
  // A double tap elsewhere in the strip is to open the album flow; until
  // the album flow exists it does nothing.
}

void releaseTransport(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  if (np.playPressed && playRect(app).contains(x, y))
    togglePause(app);
  else if (np.nextPressed && nextRect(app).contains(x, y))
    playNextSong(app);
  else if (np.prevPressed && prevRect(app).contains(x, y))
    previousSong(app);
}

void releaseContent(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  if (np.repeatPressed || np.shufflePressed) {
    if (!stripShown(app)) return;
    if (np.repeatPressed && repeatRect(app).contains(x, y))
      cycleRepeat(app);
    else if (np.shufflePressed && shuffleRect(app).contains(x, y))
      toggleShuffle(app);
    return;
  }
  if (!isTapRelease(app, x, y)) return;
  if (np.trackListShown) {
    if (!np.trackMark.active) return;
    int row = trackRowAt(app, x, y);
    if (row < 0) return;
    playFromAlbumList(app, row);
    if (app.settings.AlwaysLoadEmbedAlbumPic) showSongPicture(app, currentSongPath(app));
    return;
  }
  np.infoVisible = !np.infoVisible;
  if (np.infoVisible) {
    app.playback.PositionSeconds = getPosition(app);
    showTime(app, app.playback.PositionSeconds);
  }
}

}  // namespace

bool inSeekBand(const App& app, int y) {
  const TouchRect band = seekKnobRect(app, 0);
  return y >= band.y1 && y < band.y2;
}

bool inVolumeBand(const App& app, int y) { return y >= volumeBandTop(app); }

std::vector<TouchTarget> playerTouchTargets(const App& app) {
  const NowPlayingScreen& np = app.nowPlaying;
  const int s = app.geometry.uiScale, w = np.seekThumbWidth / 2 / s;
  const int volumeWidth = app.skin.volumeBarWidth, knob = app.skin.volumeKnob.width / 2;
  // The knobs at both ends of their bars, and all between.
  const TouchRect seekStart = seekKnobRect(app, np.seekX - w);
  const TouchRect seekEnd = seekKnobRect(app, np.seekX + np.seekBarLength - w);
  const TouchRect volumeStart = volumeKnobRect(app, s * np.at.volumeX - knob);
  const TouchRect volumeEnd = volumeKnobRect(app, s * (np.at.volumeX + volumeWidth) - knob);
  constexpr unsigned Strip = 1, Tracks = 2;
  return {{"back to the songs", leftTopRect(app)},
          {"track list", rightTopRect(app)},
          {"repeat", repeatRect(app), Strip},
          {"shuffle", shuffleRect(app), Strip},
          {"seek", {seekStart.x1, seekStart.y1, seekEnd.x2, seekEnd.y2}, Strip},
          {"previous", prevRect(app)},
          {"play", playRect(app)},
          {"next", nextRect(app)},
          {"volume", {volumeStart.x1, volumeStart.y1, volumeEnd.x2, volumeEnd.y2}},
          {"track rows", trackRowsRect(app), Tracks}};
}

namespace {

void pressPlayerView(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  const int barTop = app.lists.pos.barTop;
  placeSeekThumb(app);  // where the position puts it now, painted or not
  if (onSeekKnob(app, x, y)) {
    app.keys.seeking = 1;
    // A knob let go without a move stays where it was.
    app.playback.SeekTarget = app.playback.PositionSeconds;
    app.pointer.lastSeekX = -1;
    return;
  }
  if (onVolumeKnob(app, x, y)) {
    app.pointer.volumeDragging = 1;
    return;
  }
  if (y > TopStrip && (y <= barTop || !softKeys(app))) {
    pressContent(app, x, y);
  } else if (y > barTop) {
    np.playPressed = playRect(app).contains(x, y);
    np.nextPressed = nextRect(app).contains(x, y);
    np.prevPressed = prevRect(app).contains(x, y);
  } else {
    np.leftTopPressed = leftTopRect(app).contains(x, y);
    np.rightTopPressed = rightTopRect(app).contains(x, y);
  }
}

void releasePlayerView(App& app, int x, int y) {
  if (app.keys.seeking) {
    app.keys.seeking = 0;
    if (inSeekBand(app, y)) seekTo(app, app.playback.SeekTarget);
    return;
  }
  // Wherever the finger lifts, the volume it set is kept.
  if (app.pointer.volumeDragging) {
    app.pointer.volumeDragging = 0;
    writeSetting(app.platform.settings(), "MusicVolume", app.settings.MusicVolume);
    return;
  }
  if (y <= TopStrip) {
    releaseTopStrip(app, x, y);
    return;
  }
  if (y > app.lists.pos.barTop && softKeys(app))
    releaseTransport(app, x, y);
  else
    releaseContent(app, x, y);
}

// A long horizontal swipe over the cover changes the album.
void swipeAlbums(App& app, int y) {
  const PointerState& p = app.pointer;
  if (app.nowPlaying.trackListShown || y <= SwipeMargin || y >= app.geometry.touchHeight - SwipeMargin)
    return;
  if (y <= 2 * G::TopBarHeight + SwipeBandBelowTopBars) return;  // twice the top bar, touch units
  // Each album move stops the glides, so the swipe starts afresh.
  if (p.dragX < -AlbumSwipeDistance)
    previousAlbum(app);
  else if (p.dragX > AlbumSwipeDistance)
    nextAlbum(app);
}

// The marked track row follows a finger that stays near the press.
void moveOnPlayer(App& app, int x, int y, bool near) {
  NowPlayingScreen& np = app.nowPlaying;
  if (np.trackListShown) {
    if (!near) {
      app.pointer.rowPressed = 0;
      np.trackMark = RowMark{};
    } else if (np.trackMark.active) {
      markTrackRow(app, x, y);
    }
  }
  swipeAlbums(app, y);
  if (!np.trackListShown && y > SwipeMargin && y < app.geometry.touchHeight - SwipeMargin)
    swipeIntoAlbumFlow(app, x);
}

// A double tap in the top strip opens the album flow without turning the
// screen.
void releaseOnPlayer(App& app, int x, int y) {
  if (y < ContentTop && isTapRelease(app, x, y) &&
      secondOfDoubleTap(app.nowPlaying.taps, x, y, app.pointer.eventTick))
    enterAlbumFlow(app, Rotation::Upright);
  else
    releasePlayerView(app, x, y);
}

// The player keeps no motion between ticks: its swipes act while the
// finger moves.
void glidePlayer(App& app) {
  if (!app.pointer.pressed && !glideShownList(app)) stopGlide(app.pointer);
}

ScrollList* trackRows(App& app) {
  return app.nowPlaying.trackListShown ? &app.pointer.trackList : nullptr;
}

}  // namespace

const ScreenEntry PlayerEntry{pressPlayerView, moveOnPlayer, releaseOnPlayer,       composePlayerScreen,
                              glidePlayer,     trackRows,    AlbumSwipeRestLimitMs, false};

void endPlayerPress(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  np.playPressed = np.nextPressed = np.prevPressed = 0;
  np.flowPlayPressed = np.flowInfoPressed = 0;
  np.repeatPressed = np.shufflePressed = np.leftTopPressed = np.rightTopPressed = 0;
  np.trackMark = RowMark{};
  // A seek is not ended here; releasePlayerView clears keys.seeking itself.
  app.pointer.volumeDragging = 0;
}

}  // namespace kiv
