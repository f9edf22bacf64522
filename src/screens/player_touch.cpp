// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/player_touch.h"

#include <algorithm>

#include "context/app.h"
#include "context/pointer_state.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/flip_transition.h"
#include "context/list_geometry.h"
#include "screens/list_touch.h"
#include "screens/player_layout.h"
#include "screens/scroll_list.h"
#include "screens/slide_transition.h"
#include "screens/song_change.h"
#include "screens/touch_rect.h"
#include "screens/track_list_panel.h"

namespace kiv {

namespace {

constexpr int TopStrip = 49;       // touch units: the top buttons' strip ends here
constexpr int TopButtonSize = 40;  // wide; the strip is 50 high
constexpr int TrackListTop = 32;   // below the info bar
constexpr int ContentTop = 50;

// A skin picture at pixel position (x, y), as a touch rectangle.
TouchRect pictureRect(const App& app, const Surface& picture, int x, int y) {
  const int s = app.geometry.uiScale;
  return {x / s, y / s, (x + picture.width) / s, (y + picture.height) / s};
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
  const int top = p / s + ListGeometry::TopBarHeight;
  return {0, top, app.skin.repeatFrameWidth / s, top + p / s};
}
TouchRect shuffleRect(const App& app) {
  TouchRect r = repeatRect(app);
  const int wt = app.geometry.touchWidth;
  return {wt - r.x2, r.y1, wt, r.y2};
}

TouchRect leftTopRect() { return {0, 0, TopButtonSize, ContentTop}; }
TouchRect rightTopRect(const App& app) {
  const int wt = app.geometry.touchWidth;
  return {wt - TopButtonSize, 0, wt, ContentTop};
}

bool stripShown(const App& app) { return app.nowPlaying.infoVisible && !app.nowPlaying.trackListShown; }
bool softKeys(const App& app) { return !app.settings.NoSoftKey; }

// The track row under touch y, or -1: the list's top follows the info bar
// and the scroll offset.
int trackRowAt(const App& app, int y) {
  const int s = app.geometry.uiScale, p = app.nowPlaying.at.barH;
  const int scroll = app.pointer.trackList.offset;
  if (y < p / s + scroll + TrackListTop) return -1;
  int row = (s * (y - scroll - TrackListTop) - p) / app.lists.metrics.trackRowHeight;
  return row >= 0 && row < app.queue.AlbumLength ? row : -1;
}

bool markTrackRow(App& app, int y) {
  RowMark& mark = app.nowPlaying.trackMark;
  int row = trackRowAt(app, y);
  if (row < 0) return false;
  const int s = app.geometry.uiScale, r = app.lists.metrics.trackRowHeight;
  mark.active = true;
  mark.row = row;
  mark.x1 = 0;
  mark.x2 = app.geometry.screenWidth;
  mark.y1 = app.nowPlaying.at.barH + s * (app.pointer.trackList.offset + TrackListTop) + row * r;
  mark.y2 = mark.y1 + r;
  return true;
}

bool onSeekKnob(const App& app, int x, int y) {
  const int s = app.geometry.uiScale, w = app.skin.seekKnob.width;
  const int thumb = app.keys.seekThumbX;
  return stripShown(app) && x >= thumb - w / s && x < thumb + 2 * w / s && inSeekBand(app, y);
}

bool onVolumeKnob(const App& app, int x, int y) {
  const int s = app.geometry.uiScale, w = app.skin.volumeKnob.width;
  const int knob = app.nowPlaying.volumeKnobX;
  return softKeys(app) && y > TopStrip && inVolumeBand(app, y) && x >= (knob - w) / s &&
         x < (knob + 2 * w) / s;
}

void pressContent(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  const Geometry& g = app.geometry;
  if (stripShown(app)) {
    np.repeatPressed = repeatRect(app).contains(x, y);
    np.shufflePressed = shuffleRect(app).contains(x, y);
    if (np.repeatPressed || np.shufflePressed) return;
  }
  if (!TouchRect{0, ContentTop, g.touchWidth, g.touchHeight - ListGeometry::BarAreaHeight}.contains(x,
                                                                                                    y))
    return;
  startDrag(app, x, y);
  if (np.trackListShown && markTrackRow(app, y)) app.pointer.rowPressed = 1;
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
  int listY = np.at.barH + app.geometry.uiScale * (app.pointer.trackList.offset + TrackListTop);
  Surface list;
  trackListFlipPicture(app, list, listY);
  if (np.trackListShown)
    flipTransition(app, list, cover, listY, np.art.albumPictureY, false, true, FlipLeftStaysTall, false);
  else
    flipTransition(app, cover, list, np.art.albumPictureY, listY, true, false, FlipRightStaysTall,
                   false);
}

void releaseTopStrip(App& app, int x, int y) {
  NowPlayingScreen& np = app.nowPlaying;
  if (np.leftTopPressed && leftTopRect().contains(x, y))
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
    int row = trackRowAt(app, y);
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
  const int s = app.geometry.uiScale, h = app.skin.seekKnob.height,
            knobY = app.nowPlaying.at.progressKnobY;
  return y >= (knobY - h) / s && y < (knobY + 2 * h) / s;
}

bool inVolumeBand(const App& app, int y) {
  return y > app.nowPlaying.at.volumeKnobY / app.geometry.uiScale;
}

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
    np.leftTopPressed = leftTopRect().contains(x, y);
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

void followPressedTrackRow(App& app, int y) {
  if (app.nowPlaying.trackMark.active) markTrackRow(app, y);
}

void endPlayerPress(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  np.playPressed = np.nextPressed = np.prevPressed = 0;
  np.flowPlayPressed = np.flowInfoPressed = 0;
  np.repeatPressed = np.shufflePressed = np.leftTopPressed = np.rightTopPressed = 0;
  np.trackMark = RowMark{};
  app.pointer.volumeDragging = 0;
}

}  // namespace kiv
