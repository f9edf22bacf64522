// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/song_change.h"

#include "context/app.h"
#include "screens/album_flow.h"
#include "screens/now_playing_texts.h"
#include "screens/scroll_limits.h"
#include "screens/scroll_list.h"

namespace kiv {

namespace {

constexpr int AlbumListMargin = 5;

// The album list's scroll limits and panel, after the queue rebuilt it.
void albumListRebuilt(App& app) {
  NowPlayingScreen& np = app.nowPlaying;
  np.trackListCurrent = false;
  np.trackListLimits = scrollLimits(app.queue.AlbumLength, app.lists.metrics.trackRowHeight,
                                    AlbumListMargin, app.geometry);
  np.trackListLimits.thumbLength = 0;  // the album list has no scroll bar
  applyScrollLimits(app.pointer.trackList, np.trackListLimits);
  if (np.trackListShown) {
    buildTrackListPanel(app);
    np.trackListCurrent = true;
  }
}

}  // namespace

void applyStaleScreens(App& app) {
  // Taken whole first: a step that changes the song again records afresh.
  StaleScreens s = std::move(app.stale);
  app.stale = {};
  if (s.titleTexts) {
    renderTitleTexts(app);
    layoutTitlePanel(app);
  }
  if (s.albumFlowList) buildAlbumFlowList(app);
  if (s.songPicture) showSongPicture(app, *s.songPicture);
  if (s.albumList) albumListRebuilt(app);
  if (s.albumPosition) renderAlbumPosition(app);
  if (s.shownTime) renderTime(app, *s.shownTime);
  if (s.playingAlbum) followPlayingAlbum(app);
  if (s.glides) stopGlide(app.pointer);
  if (s.playerMessage) renderPlayerMessage(app);
}

}  // namespace kiv
