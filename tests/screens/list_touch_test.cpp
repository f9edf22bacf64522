// SPDX-License-Identifier: GPL-3.0-or-later
// Taps on the list views: folders down and up with slides, the song list and
// back, the bottom bar with its quit question, and the corner.
#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

#include "app/script_runner.h"
#include "library/folder_browser.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// Touch points on a 240 x 320 screen.
constexpr int BarY = 290;
// Back and Quit belong to the normal bar, OK and Cancel to the question that takes its place at
// the same height.
constexpr int BackX = 20, OkX = 60, CancelX = 170, QuitX = 192;

// The three folders differ on purpose: A holds one song and no folder, B a song and a folder with
// another song, C nothing. The debug setting is stored before startOn so that the log covers the
// start as well.
struct BrowserApp : ScreenApp {
  std::string music;
  explicit BrowserApp(bool debugLog = false) {
    if (debugLog) store("DebugOn", 1);
    music = dir.path() + "/Music";
    makeTree(music, {"A/01 a.mp3", "B/02 b.mp3", "B/B1/03 c.mp3", "C/"});
    startOn(music + "/A");
    wait(100);
  }
  ViewMode view() { return app->lists.viewMode; }
  Library& lib() { return app->library; }
};

TEST(ListTouch, FoldersGoDownAndUpAndATapOnANameListsItsSongs) {
  BrowserApp h;
  ASSERT_EQ(h.view(), ViewMode::SongListView);
  EXPECT_EQ(h.lib().RootFolder, h.music + "/A");

  h.tap(BackX, BarY);
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  EXPECT_EQ(h.lib().BrowseFolder, h.music);
  // Row 0 is the browsed folder itself, followed by A, B and C.
  EXPECT_EQ(h.lib().FolderListRows, 4);

  h.tap(230, folderRowY(2));  // B's marker column: B holds a folder
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  EXPECT_EQ(h.lib().BrowseFolder, h.music + "/B");
  EXPECT_EQ(h.folders().offset, 0);

  h.tap(BackX, BarY);
  EXPECT_EQ(h.lib().BrowseFolder, h.music);

  h.tap(60, folderRowY(2));  // B's name
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  EXPECT_EQ(h.lib().RootFolder, h.music + "/B");
  // Songs in subfolders count too: 02 b.mp3 in B and 03 c.mp3 in B/B1.
  EXPECT_EQ(h.lib().RootSongCount, 2);
  EXPECT_EQ(h.lib().songListTitle, h.music + "/B (2)");

  h.tap(BackX, BarY);
  h.tap(60, folderRowY(0));  // the browsed folder itself
  EXPECT_EQ(h.lib().RootFolder, h.music);
  EXPECT_EQ(h.lib().RootSongCount, 3);
  h.quit();
}

TEST(ListTouch, TheDiagnosticLogNamesEachPositionReset) {
  BrowserApp h(true);
  h.tap(BackX, BarY);
  h.tap(230, folderRowY(2));
  h.tap(BackX, BarY);
  h.tap(60, folderRowY(1));
  h.tap(100, 60);
  h.quit();
  std::vector<std::string> lines = h.logMessages(),
                           wanted = {"save ClipY 0", "reset ClipY 1", "reset ClipY 3", "reset ClipY 2",
                                     "pressed music"};
  std::vector<std::string> seen;
  for (const std::string& line : lines)
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) seen.push_back(line);
  EXPECT_EQ(seen, wanted);
}

// Only the marker's 40-unit column browses into a folder; its left edge
// still counts as the name.
TEST(ListTouch, TheMarkerColumnStartsRightOfItsEdge) {
  BrowserApp h;
  h.tap(BackX, BarY);
  // With a 40 unit column the edge is at x = 200, which still lists the songs; 201 is the first
  // position that browses.
  h.tap(240 - ListGeometry::MarkerColumn, folderRowY(2));  // B's name
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  EXPECT_EQ(h.lib().RootFolder, h.music + "/B");
  h.tap(BackX, BarY);
  h.tap(240 - ListGeometry::MarkerColumn + 1, folderRowY(2));  // B's marker
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  EXPECT_EQ(h.lib().BrowseFolder, h.music + "/B");
  h.quit();
}

// Each list built gives its scroll limits to the list and to the log.
TEST(ListTouch, EachBuiltListLogsItsLimits) {
  ScreenApp h;
  h.store("DebugOn", 1);
  std::vector<std::string> tree = {"Many/F10/a.mp3"};
  for (int i = 11; i < 40; ++i) tree.push_back("Many/F" + std::to_string(i) + "/");
  makeTree(h.dir.path(), tree);
  h.startOn(h.dir.path() + "/Many/F10");
  h.tap(BackX, BarY);
  ASSERT_EQ(h.app->library.FolderListRows, 31);
  // 31 rows of 28 at 240x320: (160 - 868) / 1
  EXPECT_EQ(h.folders().lowest, -708);
  EXPECT_EQ(h.folders().minOffset, -788);
  EXPECT_EQ(h.app->lists.folderLimits.thumbLength, 320 * 320 / 788);
  h.quit();
  std::vector<std::string> seen;
  for (const std::string& line : h.logMessages())
    for (const char* start : {"mY=", "nF=", "nBM=", "loaded folder", "reset LastClipY"})
      if (line.rfind(start, 0) == 0) seen.push_back(line);
  EXPECT_EQ(seen, (std::vector<std::string>{"mY=0 bY=276", "nBM=1 mc=0", "reset LastClipY",
                                            "mY=-708 bY=276", "nF=31 mc=-708", "loaded folder"}));
}

TEST(ListTouch, TapsThatAreNotTapsDoNothing) {
  BrowserApp h;
  h.tap(BackX, BarY);
  h.tap(230, folderRowY(3));  // C: no subfolders, so its songs (none)
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  EXPECT_EQ(h.lib().RootSongCount, 0);
  h.tap(BackX, BarY);
  // The list has rows 0 to 3, so row 6 is empty space.
  h.tap(60, folderRowY(6));  // below the last row
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  h.tap(60, folderRowY(1), 20);  // too short: contact bounce
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  h.press(60, folderRowY(1));  // pressed, slid away, released
  h.wait(50);
  // Thirty units is more than one 28 unit row, so the finger lifts outside the row it pressed.
  h.move(60, folderRowY(1) + 30);
  h.release(60, folderRowY(1) + 30);
  EXPECT_EQ(h.view(), ViewMode::FolderView);
  h.quit();
}

TEST(ListTouch, QuitAsksFirstAndOnlyOkQuits) {
  BrowserApp h;
  h.tap(QuitX, BarY);
  EXPECT_EQ(h.app->lists.confirmMode, BarMode::Confirm);
  h.tap(CancelX, BarY);
  EXPECT_EQ(h.app->lists.confirmMode, BarMode::Buttons);
  h.tap(QuitX, BarY);
  h.press(OkX, BarY);  // slid off OK before lifting
  h.release(OkX + 100, BarY - 60);
  // The loop gets time to act on a quit request, so the check after it would notice one that was
  // posted by mistake.
  h.wait(10);
  EXPECT_FALSE(h.platform.virtualLoop().quitting());
  h.tap(OkX, BarY);
  h.wait(10);
  // No h.quit() follows, because the OK tap has already ended the program.
  EXPECT_TRUE(h.platform.virtualLoop().quitting());
}

TEST(ListTouch, TheTopRightCornerSendsTheProgramAwayWhateverWasPressed) {
  BrowserApp h;
  // Counts the recorded window calls, so a second minimise would show as 2.
  auto minimised = [&] {
    const auto& calls = h.platform.recordedWindow().calls();
    return std::count(calls.begin(), calls.end(), "minimise");
  };
  h.press(QuitX, BarY);
  // Where the finger lifts decides: the press was on Quit, yet the quit question does not open and
  // the view stays.
  h.release(235, 5);
  EXPECT_EQ(minimised(), 1);
  EXPECT_EQ(h.app->lists.confirmMode, BarMode::Buttons);
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  h.quit();
}

// A framebuffer panel or a bare X server has nowhere to send the window:
// a stray tap in the corner must not blank a kiosk, nor act on the list.
TEST(ListTouch, TheCornerDoesNothingWhereNothingTakesTheWindowAway) {
  BrowserApp h;
  h.platform.recordedWindow().setCanMinimise(false);
  const auto& calls = h.platform.recordedWindow().calls();
  size_t before = calls.size();
  h.tap(235, 5);
  EXPECT_EQ(std::count(calls.begin() + before, calls.end(), "minimise"), 0);
  EXPECT_TRUE(h.platform.window().isForeground());
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  EXPECT_EQ(h.app->lists.songMark.active, false);
  h.quit();
}

TEST(ListTouch, ATapOnASongPlaysItAndSlidesToThePlayerAndNowPlayingReturnsThere) {
  BrowserApp h(true);
  h.press(100, 60);
  h.wait(50);
  // Counted after the press and its wait, so the difference holds only the frames shown while the
  // release is handled. The whole slide runs inside that call.
  int before = h.platform.capture().presentCount();
  h.release(100, 60);
  EXPECT_EQ(h.view(), ViewMode::PlayerView);
  EXPECT_EQ(h.app->playback.SongLoaded, 1);
  EXPECT_EQ(h.platform.capture().presentCount() - before, 8);  // one normal slide
  EXPECT_FALSE(h.app->lists.songMark.active);
  auto log = h.logMessages();
  // For a line that is absent this gives the log's size. The last of the three comparisons proves
  // that the final line exists, and through the order the other two exist as well.
  auto at = [&](const char* line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(at("pressed music"), at("loaded album"));
  EXPECT_LT(at("loaded album"), at("loaded album list"));
  EXPECT_LT(at("loaded album list"), static_cast<long>(log.size()));

  h.tap(20, 20);  // the player's top-left button: back to the songs
  EXPECT_EQ(h.view(), ViewMode::SongListView);
  h.tap(120, BarY);  // Now Playing
  EXPECT_EQ(h.view(), ViewMode::PlayerView);
  h.quit();
}

// A busy program handles a press and its release together, or late: the
// bounce rule reads the times the events carry.
TEST(ListTouch, TheBounceRuleTakesTheTimesTheEventsCarry) {
  struct Case {
    uint32_t heldMs;     // between the press and the release, as they happened
    uint32_t handledMs;  // between their handling
    bool plays;
  } cases[] = {{150, 0, true}, {20, 200, false}, {31, 0, true}};
  for (const Case& c : cases) {
    BrowserApp h;
    uint32_t at = h.app->platform.clock().tickCount() - c.heldMs;
    h.send(PointerEvent{PointerPhase::Down, 100, 60, at});
    h.wait(c.handledMs);
    h.send(PointerEvent{PointerPhase::Up, 100, 60, at + c.heldMs});
    EXPECT_EQ(h.view() == ViewMode::PlayerView, c.plays)
        << c.heldMs << " ms held, " << c.handledMs << " ms apart";
    h.quit();
  }
}

TEST(ListTouch, AfterScrollingATapHitsTheRowUnderTheFinger) {
  ScreenApp h;
  std::vector<std::string> folders;
  for (int i = 10; i < 40; ++i) folders.push_back("Many/F" + std::to_string(i) + "/");
  makeTree(h.dir.path(), folders);
  h.startOn(h.dir.path() + "/Many/F10");
  h.tap(BackX, BarY);
  ASSERT_EQ(h.app->lists.viewMode, ViewMode::FolderView);
  ASSERT_EQ(h.app->library.FolderListRows, 31);
  h.press(120, 200);  // up by two rows, then rest so nothing glides
  // Four moves of 14 units make 56, exactly two rows of 28.
  for (int i = 1; i <= 4; ++i) h.wait(20), h.move(120, 200 - 14 * i);
  h.wait(300);
  h.release(120, 144);
  ASSERT_EQ(h.folders().offset, -56);
  h.wait(300);
  // Row 0 is Many and row 1 is F10, which makes row 5 F14. The offset is passed in because the row
  // is now drawn 56 units higher.
  h.tap(60, folderRowY(5, -56));  // row 5: F14
  EXPECT_EQ(h.app->library.RootFolder, h.dir.path() + "/Many/F14");
  h.quit();
}

TEST(ListScript, AScriptedFlingShowsInTheStateLine) {
  ScreenApp h;
  std::vector<std::string> files;
  for (int i = 0; i < 60; ++i) files.push_back("Album/" + std::to_string(100 + i) + ".mp3");
  makeTree(h.dir.path(), files);
  h.startOn(h.dir.path() + "/Album");
  // The first state is taken right after the drag ends, before the glide has moved the list; the
  // second comes two seconds later, when it rests.
  std::istringstream script("wait 100\ndrag 120 250 120 100 100\nstate\nwait 2000\nstate\n");
  std::ostringstream out, err;
  EXPECT_EQ(runScript(*h.app, h.platform, script, out, err), 0) << err.str();
  std::string gliding, resting;
  std::istringstream lines(out.str());
  std::getline(lines, gliding);
  std::getline(lines, resting);
  EXPECT_NE(gliding.find("\"songList\":{\"offset\":-150,\"lowest\":-"), std::string::npos) << gliding;
  EXPECT_NE(gliding.find("\"dragY\":150.0"), std::string::npos) << gliding;
  EXPECT_NE(resting.find("\"dragY\":0.0"), std::string::npos) << resting;
  // The ring's first row has left 0, which shows that the list really travelled.
  EXPECT_EQ(resting.find("\"ringFirstRow\":0,"), std::string::npos) << resting;
}

}  // namespace
}  // namespace kiv::test
