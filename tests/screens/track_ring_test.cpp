// SPDX-License-Identifier: GPL-3.0-or-later
// The now-playing track list drawn from its ring of rows against the whole
// list drawn as one picture: at its top, at its end, after a jump to a row
// far down and a step back, with a row pressed, and the flip's copy of it.
#include <gtest/gtest.h>

#include "graphics/display.h"
#include "graphics/draw.h"
#include "screens/flip_transition.h"
#include "screens/player_app.h"
#include "screens/screen_pen.h"
#include "screens/track_list_panel.h"

namespace kiv::test {
namespace {

using P = PlayerPoints;
constexpr int Songs = 60;

// Album A's titles wrap onto a second line, which reaches into the row below.
struct LongAlbum : PlayerApp {
  LongAlbum() : PlayerApp(0) {
    for (int i = 1; i <= Songs; ++i)
      writeSong(music + "/A/" + std::to_string(100 + i) +
                    " a title long enough to wrap onto a second line.mp3",
                100 + i);
  }
  // What the list's rows put on a cleared screen.
  std::vector<uint16_t> frameOf(const std::function<void()>& paint) {
    beginDraw(app->display);
    clearBackBuffer(app->display, 0);
    paint();
    endDraw(app->display);
    return platform.capture().frame();
  }
};

TEST(TrackRing, TheRingDrawsWhatTheWholeListWouldAtItsEndsAndAfterAJump) {
  LongAlbum h;
  h.playRow();
  h.tap(P::RightTopX, P::TopY);  // the flip to the track list
  ASSERT_TRUE(h.np().trackListShown);
  App& a = *h.app;
  const int r = a.lists.metrics.trackRowHeight;
  ASSERT_EQ(h.np().trackRowCount, Songs);
  Surface whole;
  ASSERT_TRUE(drawTrackListBand(a, whole, 240, 0, r * Songs));
  // The list's top on the screen: at rest, its last row at the bottom, row
  // 45 (the playing song, say) at the top, one row and a bit back, and back
  // to rest from there.
  for (int listTop : {48, 320 - r * Songs, -45 * r, -44 * r + 13, 48}) {
    SCOPED_TRACE(listTop);
    const TrackListView view{0, 0, 240, 320, listTop};
    auto ring = h.frameOf([&] { paintTrackRows(a, view); });
    auto expected =
        h.frameOf([&] { blit(whole, a.display, 0, listTop, 0, 0, 0, 0, BlitCopy, AlphaOpaque); });
    EXPECT_TRUE(ring == expected);
    EXPECT_LE(h.np().trackRing.count, 320 / r + 6);  // the rows in view and a margin
  }
  // A pressed row keyed over the blue as the whole list's would be: on the
  // whole list's first pixel, not its band's.
  const TrackListView view{0, 0, 240, 320, -44 * r + 13};
  auto pressed = h.frameOf([&] {
    paintTrackRows(a, view);
    fillPixelRect(a, a.skin.blueBrush, 0, view.listTop + 46 * r, 240, view.listTop + 47 * r,
                  AlphaOpaque);
    paintTrackRowOver(a, view, 46);
  });
  auto expected = h.frameOf([&] {
    blit(whole, a.display, 0, view.listTop, 0, 0, 0, 0, BlitCopy, AlphaOpaque);
    fillPixelRect(a, a.skin.blueBrush, 0, view.listTop + 46 * r, 240, view.listTop + 47 * r,
                  AlphaOpaque);
    blit(whole, a.display, 0, view.listTop + 46 * r, 240, r, 0, 46 * r, BlitKeyed, AlphaOpaque);
  });
  EXPECT_TRUE(pressed == expected);
  // A view that is not the screen: the rows are clipped to it.
  const TrackListView narrow{10, 100, 200, 90, 48};
  auto clipped = h.frameOf([&] { paintTrackRows(a, narrow); });
  for (int y : {99, 190}) EXPECT_EQ(clipped[size_t(y) * 240 + 50], 0) << y;
  EXPECT_NE(clipped[size_t(100) * 240 + 50], 0);
  EXPECT_EQ(clipped[size_t(150) * 240 + 5], 0);

  // The flip turns the part from the screen's top, as the whole picture's copy.
  Surface copy, flipped, wholeCopy;
  int y = -45 * r, wholeY = -45 * r;
  ASSERT_TRUE(trackListFlipPicture(a, copy, y));
  ASSERT_TRUE(flipWorkingCopy(flipped, copy, y, 240, 320));
  ASSERT_TRUE(flipWorkingCopy(wholeCopy, whole, wholeY, 240, 320));
  EXPECT_EQ(y, wholeY);
  EXPECT_TRUE(flipped.pixels == wholeCopy.pixels);
  h.quit();
}

}  // namespace
}  // namespace kiv::test
