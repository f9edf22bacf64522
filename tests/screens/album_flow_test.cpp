// SPDX-License-Identifier: GPL-3.0-or-later
// The album flow on the headless program: its geometry, entering and the
// warm-up, drags, flings and their ends, the orientation sensor's
// decisions, and the picture once the worker has prepared every cover.
#include <gtest/gtest.h>

#include "graphics/image_load.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/album_flow_geometry.h"
#include "screens/album_flow_parts.h"
#include "screens/flow_app.h"

namespace kiv::test {
namespace {

// Checks the flow's placement arithmetic on plain values, then runs the headless program and reads
// its state back after drags, turns, taps and waits. Albums are counted from 1 in centreAlbum and
// on the shelf, but from 0 in flowIndex and playingAlbum, so matching values differ by one. Moves
// are ignored until the warm-up has run, and cover preparation goes on in a worker, so tests wait
// for the one or sync with the other before checking what depends on it. The sensor, side-swipe
// and picture tests take their cases from tables.
TEST(AlbumFlowGeometry, TheFiguresOfA320By240Screen) {
  FlowSizes s = flowSizes(210, 1, false);
  EXPECT_EQ(s.coverSide, 152);
  EXPECT_EQ(s.sideWidth, 96);
  EXPECT_EQ(s.flowHeight, 200);
  // Four steps: 152 - 5 * 15 wide, the short edge from 4 * 4 to 144 - 16.
  EXPECT_EQ(skewQuad(152, 152, 4, FlowSide::Right), (Quad{0, 16, 77, 0, 0, 128, 77, 144}));
  // The left side has the same four corner points as the right, with the two of each horizontal
  // pair swapped. The order of the points therefore matters as much as their positions.
  EXPECT_EQ(skewQuad(152, 152, 4, FlowSide::Left), (Quad{77, 0, 0, 16, 77, 144, 0, 128}));
  // The four-step width rule would give 152 at zero steps, but a straight cover is expected at 145
  // by 148, so this case needs its own figures.
  EXPECT_EQ(skewQuad(152, 152, 0, FlowSide::Left), (Quad{0, 0, 145, 0, 0, 148, 145, 148}));
}

TEST(AlbumFlowGeometry, NeighboursStopAtTheEnds) {
  struct Case {
    int wanted, count, centre;
    FlowNeighbours nb;
  };
  // A wanted album outside 1 to count is pulled to the nearest end: 9 of 5 gives 5, and 0 of 4
  // gives 1. The first three slots hold the albums before the centre and the last three those
  // after it, in rising order. A 0 marks a slot without an album, as in centre 3 of 8, where only
  // 1 and 2 come before.
  for (const Case& c : {Case{1, 1, 1, {0, 0, 0, 0, 0, 0}}, Case{3, 8, 3, {0, 1, 2, 4, 5, 6}},
                        Case{9, 5, 5, {2, 3, 4, 0, 0, 0}}, Case{0, 4, 1, {0, 0, 0, 2, 3, 4}}}) {
    FlowNeighbours nb{};
    EXPECT_EQ(centreFor(c.wanted, c.count, nb), c.centre) << c.wanted;
    EXPECT_EQ(nb, c.nb) << c.wanted;
  }
}

TEST(AlbumFlow, EnteringLoadsTheCentreAtOnceAndTheNeighboursOverTwoTicks) {
  FlowApp h(6);
  enterAlbumFlow(*h.app, Rotation::Left);
  AlbumFlowScreen& f = h.flow();
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::AlbumFlowView);
  EXPECT_EQ(h.app->geometry.screenWidth, 320);
  EXPECT_EQ(f.centreAlbum, 3);
  EXPECT_EQ(f.shelf->loadState(3), 2);
  EXPECT_EQ(f.shelf->loadState(2), 0);
  // Each wait is long enough for one warm-up tick. The first brings in the albums next to the
  // centre, 2 and 4, and the second reaches out to 5.
  h.wait(60);
  EXPECT_EQ(f.warmUpCount, 1);
  EXPECT_EQ(f.shelf->loadState(2), 2);
  EXPECT_EQ(f.shelf->loadState(4), 2);
  h.wait(60);
  EXPECT_EQ(f.warmUpCount, 2);
  EXPECT_EQ(f.shelf->loadState(5), 2);
  // The side covers are skewed four steps: 5 tenths narrower.
  const AlbumEntry& side = f.shelf->entry(4);
  EXPECT_EQ(side.warpSteps, 4);
  // The tenth is rounded down before it is multiplied, so a 152 pixel cover loses 5 * 15 and ends
  // 77 wide. Multiplying first would give 76.
  EXPECT_EQ(side.display.width, side.cover.width - 5 * (side.cover.width / 10));
  // Without this the count of six would depend on how far the worker had got.
  h.syncWorker();
  EXPECT_EQ(f.shelf->loadedCount(), 6);
  h.quit();
}

TEST(AlbumFlow, LongNamesEndWithAnEllipsisBetweenTheButtons) {
  FlowApp h(3, 2);
  h.enter();
  AlbumFlowScreen& f = h.flow();
  AlbumEntry& e = flow::entry(*h.app, f.centreAlbum);
  // The names are replaced in the entry itself after entering, so the lines have to be rendered
  // again before they can be measured.
  e.albumName = "An Album Whose Name Goes On Far Longer Than Any Screen Could Show";
  e.artist = "The Artist With The Longest Name Anyone Ever Put On A Record";
  flow::renderAlbumNames(*h.app);
  const Skin& skin = h.app->skin;
  // The wider of the two buttons sets the margin for both ends, so a line that keeps within it
  // clears either button.
  const int buttons = 6 + std::max(skin.flowPlay.width, skin.flowInfo.width);
  for (const auto& [line, x] :
       {std::pair{&f.albumName, f.albumNameX}, std::pair{&f.artist, f.artistX}}) {
    ASSERT_TRUE(line->hasPixels());
    EXPECT_EQ(line->height, 13);  // one line
    EXPECT_GE(x, buttons);
    EXPECT_LE(x + line->width, flow::viewWidth(*h.app) - buttons);
  }
  h.quit();
}

TEST(AlbumFlow, AFlingOf70PixelsIn100MsMovesThreeAlbumsThenSettles) {
  FlowApp h(8, 2);
  h.enter();
  PointerState& p = h.app->pointer;
  // The finished drag is put straight into the pointer state, without press or release events. The
  // ticks then carry the flow from album 2 to 5, one album each, and the last two show that it
  // stays there.
  p.dragX = 70;
  p.dragTimeX = 100;
  std::vector<int> centres;
  for (int tick = 0; tick < 5; ++tick) {
    h.wait(66);
    centres.push_back(h.flow().centreAlbum);
  }
  EXPECT_EQ(centres, (std::vector<int>{3, 4, 5, 5, 5}));
  EXPECT_EQ(h.flow().flowMotion, 0);
  EXPECT_EQ(p.dragX, 0);
  h.quit();
}

TEST(AlbumFlow, ASlowDragOf40PixelsStepsTwiceAndSettlesWhenTheFingerRests) {
  FlowApp h(8, 2);
  h.enter();
  PointerState& p = h.app->pointer;
  p.pressed = 1;
  // The steps come at 15 and 30 pixels, taking the centre from 2 to 4. Each uses up its 15 pixels,
  // so 40 - 2 * 15 = 10 are left in dragX.
  for (int px = 0; px < 40; ++px) {
    p.dragX += 1;
    dragAlbumFlow(*h.app, 160);
  }
  EXPECT_EQ(h.flow().centreAlbum, 4);
  EXPECT_EQ(p.dragX, 10);
  EXPECT_EQ(h.flow().dragStep, 2);
  h.wait(66);  // the finger rests: the frame tick settles
  EXPECT_EQ(h.flow().dragStep, 0);
  EXPECT_EQ(h.flow().centreAlbum, 4);
  EXPECT_EQ(h.flow().shelf->entry(4).warpSteps, 0);  // straightened
  h.quit();
}

// Every 15 pixels of a level drag step an album however slowly the finger
// moves; the flow settles once the finger rests for half a second.
TEST(AlbumFlow, ASteadyDragStepsByItsDistanceAndSettlesOnlyOnceTheFingerRests) {
  for (int ms : {100, 500, 1400}) {
    SCOPED_TRACE(ms);
    FlowApp h(8, 2);
    h.enter();
    h.flowPress(200, 120);
    const int wt = h.app->geometry.touchWidth;
    for (int i = 1; i <= 10; ++i) {
      h.wait(ms / 10);
      // The flow is turned, so its x runs backwards along the touch panel's y: flow point (x, 120)
      // is touched at (120, wt - x). The finger goes from x 200 to 154 in ten moves, and 46 / 15
      // gives three whole steps, from album 2 to 5.
      h.move(120, wt - (200 - 46 * i / 10));
    }
    EXPECT_EQ(h.flow().centreAlbum, 5) << "46 pixels: three albums";
    EXPECT_NE(h.flow().dragStep, 0) << "still moving";
    // The two waits fall on either side of the half second: 400 ms is still too short, 600 ms in
    // total is enough.
    h.wait(400);
    EXPECT_NE(h.flow().dragStep, 0);
    h.wait(200);
    EXPECT_EQ(h.flow().dragStep, 0) << "rested";
    EXPECT_EQ(h.flow().shelf->entry(5).warpSteps, 0);  // straightened
    // Lifted exactly where the last move ended, so the release adds no distance and must not start
    // another move.
    h.release(120, wt - 154);
    h.wait(200);
    EXPECT_EQ(h.flow().centreAlbum, 5);
    h.quit();
  }
}

TEST(AlbumFlow, TheEndsStopMovesAndSettleARunningFling) {
  FlowApp h(3, 3);
  h.enter();
  AlbumFlowScreen& f = h.flow();
  // Set by hand to act as a fling in progress. The centre is already the last of three albums, so
  // the move has nowhere to go and must clear the motion instead of leaving it running.
  f.flowMotion = 2;
  moveToNextAlbum(*h.app, true);
  EXPECT_EQ(f.centreAlbum, 3);
  EXPECT_EQ(f.flowMotion, 0);

  // With one album both ends are the same place: the neighbour slots are all 0 and neither
  // direction may change the centre.
  FlowApp single(1, 1);
  single.enter();
  EXPECT_EQ(single.flow().neighbours, (FlowNeighbours{}));
  moveToNextAlbum(*single.app, false);
  moveToPreviousAlbum(*single.app, false);
  EXPECT_EQ(single.flow().centreAlbum, 1);
  single.quit();
  h.quit();
}

TEST(AlbumFlow, MovesWaitForTheWarmUp) {
  FlowApp h(5, 2);
  enterAlbumFlow(*h.app, Rotation::Upright);
  // Called before any tick has run, so the move is dropped, not queued: after the wait a single
  // further move leads to album 3, not 4.
  moveToNextAlbum(*h.app, false);
  EXPECT_EQ(h.flow().centreAlbum, 2);
  h.wait(150);
  moveToNextAlbum(*h.app, false);
  EXPECT_EQ(h.flow().centreAlbum, 3);
  EXPECT_EQ(h.flow().flowIndex, 2);
  h.quit();
}

TEST(AlbumFlow, FollowingThePlayingAlbumAndLeavingWithTheCacheStopped) {
  FlowApp h(6, 2);
  h.enter();
  // Song indexes start at 0 and each album has two songs, so 8 / 2 = 4 is the fifth album. That is
  // 5 as centreAlbum and 4 as playingAlbum.
  playFromSongList(*h.app, 8);  // album 5
  applyStaleScreens(*h.app);
  followPlayingAlbum(*h.app);
  EXPECT_EQ(h.flow().centreAlbum, 5);
  EXPECT_EQ(h.flow().playingAlbum, 4);
  // Puts the centre on album 4 while album 5 plays, the difference that makes leaving fade.
  moveToPreviousAlbum(*h.app, false);
  int frames = h.platform.capture().presentCount();
  leaveAlbumFlow(*h.app);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_EQ(h.app->geometry.screenWidth, 240);
  // Left on another album than the playing one: the screen fades first.
  EXPECT_GT(h.platform.capture().presentCount(), frames + 6);
  h.quit();
}

// A song opened from outside (a file manager, MPRIS) while the turned flow
// shows: the flow is left first, so the song list stands upright and takes
// its touches where it draws its buttons.
TEST(AlbumFlow, AnOpenedSongLeavesTheTurnedFlowFirst) {
  FlowApp h(4);
  h.enter();
  ASSERT_EQ(h.app->geometry.drawRotation, Rotation::Left);
  h.send(OpenPathEvent{h.root + "/Album 1/02 Two.mp3"});
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::SongListView);
  EXPECT_EQ(h.app->geometry.drawRotation, Rotation::Upright);
  EXPECT_EQ(h.app->geometry.screenWidth, 240);
  // A y of 300 exists only on the upright 320 pixel high screen, and upright touches must come
  // through unchanged.
  TouchPoint back = mapTouchPoint(h.app->geometry, 40, 300);
  EXPECT_EQ(back.x, 40);
  EXPECT_EQ(back.y, 300);
  EXPECT_EQ(h.app->queue.QueueRoot, h.root + "/Album 1");
  h.quit();
}

struct Turn {
  const char* name;
  ViewMode view;
  // The sign is only a marker and is removed before the code is sent. Code 0 has no negative, so
  // it cannot be the one followed at once.
  std::vector<int> codes;  // each held 500 ms, except a negative: the next follows at once
  ViewMode viewAfter;
  int rotationAfter;
  int lastAfter;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Turn& t, std::ostream* out) { *out << t.name; }

class Sensor : public ::testing::TestWithParam<Turn> {};

TEST_P(Sensor, TurningTheDevice) {
  const Turn& t = GetParam();
  FlowApp h(4);
  ASSERT_TRUE(h.app->lifecycle.gsensorPresent);
  h.app->lists.viewMode = t.view;
  h.turn(2);  // the first reading is only remembered
  for (size_t i = 0; i < t.codes.size(); ++i) {
    int code = t.codes[i];
    h.turn(code < 0 ? -code : code);
    // 100 ms is too short for a turn to take effect and 600 ms is long enough. For {-1, 2} the
    // device is back at 2 before the turn to 1 counts, so the player stays and 2 is the remembered
    // code.
    h.wait(code < 0 ? 100 : 600);
  }
  EXPECT_EQ(h.app->lists.viewMode, t.viewAfter);
  EXPECT_EQ(rotationCode(h.app->geometry.drawRotation), t.rotationAfter);
  EXPECT_EQ(h.app->orientation.lastOrientation, t.lastAfter);
  h.quit();
}

// The remembered code and the picture's rotation are separate. Going from 0 to 1 inside the flow
// updates the code to 1 but keeps rotation 1, and the folder list remembers 0 without opening the
// flow. The closing lambda turns the names into test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    AlbumFlow, Sensor,
    ::testing::Values(
        Turn{"LeftUpOpensWithRotation1", ViewMode::PlayerView, {0}, ViewMode::AlbumFlowView, 1, 0},
        Turn{"RightUpOpensWithRotation4", ViewMode::PlayerView, {1}, ViewMode::AlbumFlowView, 4, 1},
        Turn{"UprightAgainCloses", ViewMode::PlayerView, {0, 3}, ViewMode::PlayerView, 0, 3},
        Turn{"LandscapeToLandscapeStays", ViewMode::PlayerView, {0, 1}, ViewMode::AlbumFlowView, 1, 1},
        Turn{"AChangeReversedWithinTheWaitDoesNothing",
             ViewMode::PlayerView,
             {-1, 2},
             ViewMode::PlayerView,
             0,
             2},
        Turn{"TheFolderListOnlyTracks", ViewMode::FolderView, {0}, ViewMode::FolderView, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct SideSwipe {
  const char* name;
  int width, height;
  bool sensor;
  int rotation;  // of the flow the swipe opens
};

void PrintTo(const SideSwipe& c, std::ostream* out) { *out << c.name; }

class SideSwipes : public ::testing::TestWithParam<SideSwipe> {};

// Only a sensor turns the device back: without one (a desktop window, a
// panel fixed in place) a side swipe opens the flow upright in the
// window's own shape, and its swipe and its double tap lead out again.
TEST_P(SideSwipes, TurnThePictureOnlyWhereASensorCanTurnItBack) {
  const SideSwipe& c = GetParam();
  FlowApp h(4, 3, panel(c.width, c.height, 1), c.sensor);
  ASSERT_EQ(h.app->lifecycle.gsensorPresent, c.sensor);
  const int bottom = h.app->geometry.touchHeight;
  // A failed ASSERT in here returns only from the lambda; the test itself carries on with the next
  // line.
  auto swipeIn = [&] {
    h.drag(20, bottom - 70, 20, bottom - 260, 200);  // up the left third: rotation 4
    // Long enough for both warm-up ticks, so the gestures that follow meet a flow that is ready.
    h.wait(150);
    ASSERT_EQ(h.app->lists.viewMode, ViewMode::AlbumFlowView);
  };
  swipeIn();
  EXPECT_EQ(rotationCode(h.app->geometry.drawRotation), c.rotation);
  // The rest concerns leaving an upright flow by touch, so the turned case ends here.
  if (c.rotation != 0) {
    h.quit();
    return;
  }
  EXPECT_NE(stateReport(*h.app).find("\"drawRotation\":0"), std::string::npos);
  EXPECT_EQ(h.app->geometry.screenWidth, c.width) << "the window's own shape";
  h.drag(40, bottom - 70, 40, bottom - 260, 200);  // the swipe out
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  swipeIn();
  // The taps follow each other without a wait, so they count as one double tap.
  h.tap(c.width / 2, bottom - 10);  // the double tap in the bottom strip
  h.tap(c.width / 2, bottom - 10);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_EQ(h.app->geometry.drawRotation, Rotation::Upright);
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(AlbumFlow, SideSwipes,
                         ::testing::Values(SideSwipe{"PortraitWithoutSensor", 240, 320, false, 0},
                                           SideSwipe{"LandscapeWithoutSensor", 640, 480, false, 0},
                                           SideSwipe{"WithSensor", 240, 320, true, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AlbumFlow, ATurnWithTheLightOffIsNeitherActedOnNorRemembered) {
  FlowApp h(4);
  h.turn(2);
  h.app->power.backlightOff = 1;
  h.turn(0);
  h.wait(600);
  EXPECT_EQ(h.app->lists.viewMode, ViewMode::PlayerView);
  EXPECT_EQ(h.app->orientation.lastOrientation, 2);
  h.app->power.backlightOff = 0;
  // The last remembered code is still 2, so this reading is a fresh change and opens the flow, now
  // that the light is on.
  h.turn(1);
  h.wait(600);
  EXPECT_EQ(h.app->geometry.drawRotation, Rotation::Right);
  h.quit();
}

struct Shot {
  const char* name;
  int width, height, scale;
};

void PrintTo(const Shot& s, std::ostream* out) { *out << s.name; }

class FlowGolden : public ::testing::TestWithParam<Shot> {};

// The covers' folder shows in no line, so the tree may live anywhere.
TEST_P(FlowGolden, TheFlowOnceTheWorkerIsDone) {
  const Shot& s = GetParam();
  // Seven albums with the fourth in the centre fill all three neighbour slots on both sides.
  FlowApp h(7, 4, panel(s.width, s.height, s.scale));
  h.turn(2);
  h.turn(0);
  // The waits follow the order of the work: the turn takes effect, the warm-up runs, the worker
  // finishes, and a last frame tick draws the finished covers. A picture taken earlier could show
  // covers still missing.
  h.wait(600);
  h.wait(150);
  h.syncWorker();
  h.wait(70);
  EXPECT_EQ(h.flow().playingAlbum, h.flow().flowIndex);
  EXPECT_EQ(h.flow().shelf->loadedCount(), 7);
  const FrameCapture& capture = h.platform.capture();
  std::string path = std::string(KIV_TEST_DATA) + "/screens/" + s.name + ".png";
  const char* update = std::getenv("KIV_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites the stored picture. Such a run compares nothing, so the new
  // picture has to be looked at by eye.
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(h.platform.capture().writePng(path));
  } else {
    Surface expected;
    ASSERT_EQ(loadImage(expected, &h.app->display, path.c_str(), FitNative, 0, 0), 1) << path;
    ASSERT_EQ(expected.width, capture.frameWidth());
    size_t differing = 0;
    // Pixels must match exactly. Differences are counted instead of stopping at the first, so a
    // failure tells how much of the picture changed.
    for (size_t i = 0; i < capture.frame().size(); ++i)
      differing += expected.pixels[i] != capture.frame()[i];
    EXPECT_EQ(differing, 0u) << "rerun with KIV_UPDATE_GOLDEN=1 to accept " << path;
  }
  h.quit();
}

// The panels are given upright while the names give the turned picture's size. The second has both
// sides doubled at scale 2.
INSTANTIATE_TEST_SUITE_P(Screens, FlowGolden,
                         ::testing::Values(Shot{"album_flow_320x240", 240, 320, 1},
                                           Shot{"album_flow_640x480", 480, 640, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiv::test
