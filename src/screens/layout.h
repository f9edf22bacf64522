// Which screen shows and whether the next frame tick must redraw it.
#pragma once

namespace kiv {

struct App;

enum ViewMode : int { FolderView = 0, SongListView = 1, PlayerView = 2, AlbumFlowView = 3 };

struct Layout {
  int viewMode = FolderView;
  bool repaintNeeded = false;
  // The now-playing screen's time panel and track-list side.
  bool infoVisible = false;
  bool trackListShown = false;
  // The progress bar: its x, its length and its thumb's width.
  int seekX = 0, seekBarLength = 0, seekThumbWidth = 0;
};

void computeLayoutMetrics(App& app);
void computeScreenLayout(App& app);
// Composes the current view into the back buffer, as a full redraw does.
void composeCurrentView(App& app);
// The frame timer's work: redraw when asked, then one glide step.
void frameTick(App& app);

}  // namespace kiv
