// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/screen_app.h"

namespace kiv::test {
namespace {

using G = ListGeometry;

// Finds the playing marker by looking for non-white pixels in the strip of columns where the song
// list draws it. At scales 1 and 2 the test checks that the strip is blank at first, then fills
// the queue by hand, repaints once per pause state and checks which row the ink falls in. An Ink
// whose top is still -1 stands for a strip that was all white.
struct Ink {
  int top = -1, bottom = -1;  // rows holding non-white pixels in the band
};

// Rows of the frame whose pixels in columns [x0, x1) are not all white.
Ink inkIn(const FrameCapture& c, int x0, int x1, int y0, int y1) {
  Ink ink;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (c.frame()[static_cast<size_t>(y) * c.frameWidth() + x] != 0xFFFF) {
        // Rows are scanned downwards, so the first hit fixes top and each later one can only move
        // bottom down.
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
      }
  return ink;
}

TEST(SongListMarker, ThePlayingSongsRowShowsThePlayOrPauseMarker) {
  for (int scale : {1, 2}) {
    ScreenApp h(panel(240 * scale, 320 * scale, scale));
    makeTree(h.dir.path() + "/Music",
             {"A/01 One.mp3", "A/02 Two.mp3", "A/03 Three.mp3", "B/01 Four.mp3"});
    h.startOn(h.dir.path() + "/Music");
    h.wait(700);
    ASSERT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
    const Skin& skin = h.app->skin;
    const int s = scale, r = h.app->lists.metrics.listRowHeight, w = h.app->geometry.screenWidth;
    const int x0 = w - 6 * s - skin.playingMarker.width, x1 = w - 6 * s;
    const int rowsTop = G::SongRowsPaintTop * s, rowsBottom = rowsTop + 4 * r;
    const int below = (G::TopBarHeight + G::SongHeaderHeight) * s;  // the heading's bottom
    const FrameCapture& capture = h.platform.capture();
    EXPECT_EQ(inkIn(capture, x0, x1, below, rowsBottom).top, -1) << "a marker with nothing playing";

    // The queue's current song is the third row.
    QueueState& q = h.app->queue;
    q.PlayQueue = h.app->library.SongListItems;
    q.QueueLength = static_cast<int32_t>(q.PlayQueue.size());
    q.QueueIndex = 2;
    q.AlbumSongList = PathList{q.PlayQueue[0], q.PlayQueue[1], q.PlayQueue[2]};
    q.AlbumLength = 3;
    q.AlbumIndex = 2;
    std::vector<uint16_t> shown[2];
    for (uint8_t paused : {0, 1}) {
      h.app->playback.Paused = paused;
      // Paused is written straight into the state, so the repaint has to be asked for before the
      // wait.
      h.app->repaintNeeded = true;
      h.wait(100);
      const Ink ink = inkIn(capture, x0, x1, below, rowsBottom);
      ASSERT_GE(ink.top, 0) << "no marker, paused " << int(paused) << " at scale " << s;
      // Whole-number division turns a pixel row into a list row: ink from rowsTop + 2 * r to
      // rowsTop + 3 * r - 1 gives 2, the queue's index.
      EXPECT_EQ((ink.top - rowsTop) / r, 2);
      EXPECT_EQ((ink.bottom - rowsTop) / r, 2);
      for (int y = ink.top; y <= ink.bottom; ++y)
        shown[paused].insert(shown[paused].end(), capture.frame().begin() + y * w + x0,
                             capture.frame().begin() + y * w + x1);
      // The row's title stops short of the marker.
      EXPECT_EQ(inkIn(capture, x0 - 4 * s, x0, below, rowsBottom).top, -1);
    }
    EXPECT_NE(shown[0], shown[1]) << "the pause marker looks like the play marker";
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
