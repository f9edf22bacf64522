// SPDX-License-Identifier: GPL-3.0-or-later
// What the now-playing screen draws and where: the bars at their ends, the
// fades, the screen without soft keys, a rotation, the album's own picture
// and track list, and the flip's copy of a tall picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "graphics/display.h"
#include "graphics/draw.h"
#include "media/art_fixtures.h"
#include "screens/flip_transition.h"
#include "screens/layout.h"
#include "context/player_geometry.h"
#include "screens/player_app.h"

namespace kiv::test {
namespace {

using P = PlayerPoints;

TEST(PlayerScreen, TheVolumeKnobSitsOnTheBarsEndsAndAnUnknownLengthLeavesTheThumbAtTheStart) {
  PlayerApp h;
  h.playRow();
  App& a = *h.app;
  struct Case {
    uint32_t volume;
    int knobX;
  } cases[] = {{0, 60 - 7}, {100, 60 + 120 - 7}, {150, 60 + 120 - 7}};
  // The bar starts at 60 and is 120 long, and the knob's centre is 7 from its left edge. Volume 0
  // puts the knob at 53 and 100 at 173; 150 is held at the same 173.
  for (const Case& c : cases) {
    a.settings.MusicVolume = c.volume;
    paintCurrentView(a);
    EXPECT_EQ(h.np().volumeKnobX, c.knobX) << c.volume;
  }
  // With a length of 0 there is nothing to divide the position by, so the 30 seconds must not move
  // the thumb.
  a.playback.DurationSeconds = 0;
  a.playback.PositionSeconds = 30;
  h.np().infoVisible = true;
  // The strip fades in over several paints, so one would not reach the final value.
  for (int i = 0; i < 10; ++i) paintCurrentView(a);
  EXPECT_EQ(a.keys.seekThumbX, h.np().seekX - 7);
  EXPECT_EQ(h.np().infoAlpha, 30);  // never quite opaque
  h.quit();
}

TEST(PlayerScreen, WithoutSoftKeysNoTransportOrVolumeBarIsDrawnButThePanelRemains) {
  for (bool noSoftKey : {false, true}) {
    SCOPED_TRACE(noSoftKey);
    PlayerApp h;
    h.store("NoSoftKey", noSoftKey);
    h.playRow();
    App& a = *h.app;
    paintCurrentView(a);
    // A copy is needed, since the next paint changes the captured frame.
    const std::vector<uint16_t> before = h.platform.capture().frame();
    a.settings.MusicVolume = 10;
    a.playback.Paused = 1;
    paintCurrentView(a);
    // Volume and pause state have both changed. The frames can be equal only if neither bar is
    // drawn, which is expected only in the second round.
    EXPECT_EQ(h.platform.capture().frame() == before, noSoftKey);
    bool panel = false;  // the upper left button
    for (int x = 0; x < 37; ++x) panel = panel || before[25 * 240 + x] != 0;
    EXPECT_TRUE(panel);
    // This point is on the play button when the bar is drawn, so the strip stays hidden; without
    // the bar it is a tap on the content and shows the strip.
    h.tap(P::CoverX, 290);  // without the bar the content reaches down
    EXPECT_EQ(h.np().infoVisible, noSoftKey);
    h.quit();
  }
}

TEST(PlayerScreen, ARotationLaysThePlayerOutForTheOtherShape) {
  PlayerApp h;
  h.playRow();
  App& a = *h.app;
  a.geometry.drawRotation = Rotation::Left;
  setRotation(a.display, Rotation::Left);
  computeLayout(a);
  EXPECT_EQ(a.geometry.screenWidth, 320);
  EXPECT_EQ(h.np().art.albumPictureX, (320 - a.skin.defaultAlbumPicture.width) / 2);
  EXPECT_EQ(h.np().at.transportY, 240 - 50);
  EXPECT_EQ(h.np().at.playX, (320 - a.skin.pause.width) / 2);
  EXPECT_EQ(a.lists.pos.barTop, 190);
  h.quit();
}

TEST(PlayerScreen, TheFoldersPictureIsShownPublishedAndItsTrackListCached) {
  PlayerApp h;
  writeFile(h.music + "/A/folder.jpg", jpegOf(300, 200));
  h.playRow();
  const NowPlayingArt& art = h.np().art;
  EXPECT_TRUE(art.hasAlbumPicture);
  // The 300 x 200 picture is fitted to the side length the layout allows.
  EXPECT_EQ(art.albumPicture.width, h.app->pictureSizes.albumPictureSide);
  EXPECT_EQ(art.albumPictureX, (240 - art.albumPicture.width) / 2);
  EXPECT_EQ(art.albumPictureY, h.np().at.barH + 16);
  EXPECT_NE(h.state().find("\"CurrentAlbum\":\"" + h.music + "/A/folder.jpg\""), std::string::npos);
  h.tap(P::RightTopX, P::TopY);
  // Folder A has three songs, giving three rows of 28, or 84. Opening the track list is also
  // followed by a cache file in the folder.
  EXPECT_EQ(h.np().trackListPanel.height, 3 * 28);
  EXPECT_TRUE(std::filesystem::exists(h.music + "/A/kiv2.tag"));
  h.quit();
}

TEST(PlayerScreen, APictureInsideTheSongBecomesTheFoldersPicture) {
  PlayerApp h;
  // Replaces the plain song written by the constructor, and must come before the start so that the
  // picture is there when the song is loaded.
  writeFile(h.music + "/B/1.mp3", songBytes({"One", "X", "Abc", jpegOf(64, 64)}));
  h.startOn(h.music);
  h.wait(100);
  h.tap(120, P::SongRowY + 3 * P::SongRowHeight);  // B/1, after A's three
  EXPECT_EQ(h.current(), h.song("B", 1));
  EXPECT_TRUE(h.np().art.hasAlbumPicture);
  EXPECT_TRUE(std::filesystem::exists(h.music + "/B/folder.jpg"));
  h.quit();
}

// The presented pixels of the play/pause button and, on the track-list
// side, of the playing song's marker.
std::vector<uint16_t> playStatePixels(PlayerApp& h) {
  const App& a = *h.app;
  const std::vector<uint16_t>& frame = h.platform.capture().frame();
  std::vector<uint16_t> out;
  auto take = [&](int x, int y, const Surface& picture) {
    for (int row = y; row < y + picture.height; ++row)
      for (int col = x; col < x + picture.width; ++col) out.push_back(frame[size_t(row) * 240 + col]);
  };
  take(h.np().at.playX, h.np().at.transportY, a.skin.pause);
  if (h.np().trackListShown)  // row 0 plays: the marker sits in the list's first row
    take(PlayerGeometry::MarkerX,
         h.np().at.barH + a.pointer.trackList.offset + PlayerGeometry::MarkerTop, a.skin.playingMarker);
  return out;
}

// Every way of pausing and resuming but the button's own tap redraws the
// button, and the marker on the track list, at the next frame.
TEST(PlayerScreen, ThePlayStateShowsAtTheNextFrameWhateverChangedIt) {
  using Step = std::function<void(PlayerApp&)>;
  struct Way {
    const char* name;
    Step pause, resume;
  };
  auto command = [](Command id) -> Step { return [id](PlayerApp& h) { h.send(CommandEvent{id}); }; };
  auto remote = [](RemoteRequest r) -> Step {
    return [r](PlayerApp& h) { h.send(RemoteRequestEvent{r, 0, {}}); };
  };
  const Step enter = [](PlayerApp& h) { h.key(Key::Return); };
  const Step socketToggle = command(Command::PlayPause),
             remoteToggle = command(Command::RemotePlayPause);
  const Step dial = [](PlayerApp& h) { h.send(CallEvent{1, CallState::Dialing}); };
  const Step hangUp = [](PlayerApp& h) {
    h.send(CallEvent{1, CallState::Disconnected});
    h.wait(3000);
  };
  const Way ways[] = {
      {"Enter", enter, enter},
      {"the control socket's play-pause", socketToggle, socketToggle},
      {"a headset or MPRIS PlayPause", remoteToggle, remoteToggle},
      {"MPRIS Pause and Play", remote(RemoteRequest::Pause), remote(RemoteRequest::Play)},
      {"a call and the resume after it", dial, hangUp},
  };
  for (bool trackList : {false, true}) {
    PlayerApp h;
    h.store("ResumeAfterCall", 1);
    h.playRow();
    if (trackList) h.tap(P::RightTopX, P::TopY);
    ASSERT_EQ(h.np().trackListShown, trackList);
    h.wait(200);
    const std::vector<uint16_t> playing = playStatePixels(h);
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(w.name) + (trackList ? ", track list" : ", cover"));
      w.pause(h);
      h.wait(150);
      ASSERT_EQ(h.app->playback.Paused, 1);
      EXPECT_TRUE(playStatePixels(h) != playing) << "the paused button";
      w.resume(h);
      h.wait(150);
      ASSERT_EQ(h.app->playback.Paused, 0);
      EXPECT_TRUE(playStatePixels(h) == playing) << "the playing button";
    }
    h.quit();
  }
}

TEST(Flip, ATallPictureTurnsOnlyItsVisiblePartAndAnEighthOfAScreenBelow) {
  struct Case {
    int height, y;
    int copyHeight, copyY;
  } cases[] = {
      {200, 75, 200, 75},    // shorter than the screen: whole, in place
      {1000, 75, 360, 0},    // taller: one screen and an eighth
      {1000, -700, 300, 0},  // scrolled near its end: what is left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    Surface picture, copy;
    ASSERT_TRUE(sizeSurface(picture, 240, c.height));
    for (int i = 0; i < c.height; ++i) picture.pixels[size_t(i) * 240] = uint16_t(i);
    int y = c.y;
    ASSERT_TRUE(flipWorkingCopy(copy, picture, y, 240, 320));
    EXPECT_EQ(copy.height, c.copyHeight);
    EXPECT_EQ(y, c.copyY);
    EXPECT_EQ(copy.pixels[0], c.y < 0 ? uint16_t(-c.y) : 0);
  }
}

}  // namespace
}  // namespace kiv::test
