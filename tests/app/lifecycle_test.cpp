// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "app/state_report.h"
#include "app/timers.h"
#include "support/headless_app.h"

using namespace kiv;
using kiv::test::HeadlessApp;

namespace {
// The whole line must be equal, where only() below matches by how a line begins.
bool has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}
// Keeps the lines that begin with one of the given texts, in the order they were logged. A line
// that begins with two of them is pushed twice, so the texts in keep must not be beginnings of
// each other.
std::vector<std::string> only(const std::vector<std::string>& lines,
                              const std::vector<std::string>& keep) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    for (const std::string& k : keep)
      if (l.rfind(k, 0) == 0) out.push_back(l);
  return out;
}
// A start with no folder given for the run, as a first start would make it.
void startWithDefaultFolder(HeadlessApp& h, const std::string& folder) {
  // Builds the App by hand instead of through h.start(), so that the folder is set as defaultRoot,
  // the place to fall back on, and not as a folder chosen for this run.
  AppPaths paths;
  paths.stateDir = h.dir.path();
  paths.defaultRoot = folder;
  h.app = std::make_unique<App>(h.platform, paths);
  h.app->libraryEnv.deviceRoot = h.dir.path();
  // The handler looks h.app up at each event, and it is in place before CreateEvent starts the
  // program.
  h.platform.loop().setHandler([&](const Event& e) { handleEvent(*h.app, e); });
  h.send(CreateEvent{});
}
}  // namespace

TEST(Lifecycle, QuietRunLogsTheAlwaysLinesOnly) {
  HeadlessApp h;
  h.start();
  h.wait(200);
  h.quit();
  auto lines = h.logMessages();
  // An assertion that ends the test, because lines[2] is read below.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "kiv v0.50");
  EXPECT_EQ(lines[2].rfind("WM", 0), 0u) << lines[2];
  EXPECT_EQ(lines.back(), "quit");
  // DebugOn is not stored here. The debug run below logs both of these lines, so their absence
  // shows that they hang on that setting.
  EXPECT_FALSE(has(lines, "SetAllTimer"));
  EXPECT_FALSE(has(lines, "Closing 1"));
}

// The sensor's presence comes when its service answers, after the start:
// a sensor found is started once and stopped at the end, none leaves no line.
TEST(Lifecycle, ASensorFoundAfterTheStartIsStartedOnceAndStoppedAtTheEnd) {
  for (bool sensor : {true, false}) {
    SCOPED_TRACE(sensor ? "sensor" : "none");
    HeadlessApp h;
    h.platform.scriptedOrientation().hasSensor = sensor;
    h.start();
    h.wait(200);
    // The wait above gave the answer time to arrive. With no sensor, both the presence and the
    // running state must stay false.
    EXPECT_EQ(h.app->lifecycle.gsensorPresent, sensor);
    EXPECT_EQ(h.platform.scriptedOrientation().running, sensor);
    h.send(SensorPresenceEvent{sensor});  // said again: nothing more
    h.quit();
    // The number after the name stays in the kept lines, so a second start, a missing stop or
    // another number each make the comparison fail.
    auto lines = only(h.logMessages(), {"Init GSensor", "Close GSensor"});
    std::vector<std::string> expected;
    if (sensor) expected = {"Init GSensor 1", "Close GSensor 1"};
    EXPECT_EQ(lines, expected);
  }
}

TEST(Lifecycle, DebugRunShowsStartAndShutdownInOrder) {
  HeadlessApp h;
  h.store("DebugOn", 1);
  h.start();
  h.quit();
  auto lines = h.logMessages();
  // Other debug lines may come in between without harm, since the comparison sees just the lines
  // that begin with one of these texts.
  auto steps = only(lines, {"kiv v0.50", "WM", "<", "suspendTimout", "SetAllTimer", "KillAllTimer",
                            "Closing", "quit"});
  // Steps 2 and 4 are copied from the log itself because their text is not fixed here. The
  // comparison therefore proves their place in the order, and the two checks after it prove how
  // they begin.
  std::vector<std::string> expected = {"kiv v0.50",   "WMP simulated player",
                                       steps[2],      "<" + h.dir.path() + ">",
                                       steps[4],      "suspendTimout 998000",
                                       "SetAllTimer", "KillAllTimer",
                                       "Closing 1",   "Closing 2",
                                       "Closing 3",   "Closing 4",
                                       "Closing 5",   "Closing 6",
                                       "Closing 7",   "Closing 8",
                                       "Closing 9",   "Closing 10",
                                       "quit"};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(steps[2].rfind("WM", 0), 0u);
  EXPECT_EQ(steps[4].rfind("<", 0), 0u);  // the browse folder, the root's parent
}

TEST(Lifecycle, SafeModeSkipsThePowerStepOfShutdown) {
  HeadlessApp h;
  h.store("DebugOn", 1);
  h.store("SafeMode", 1);
  h.start();
  h.quit();
  auto lines = h.logMessages();
  // The steps on both sides of 5 are checked too: safe mode leaves out that one step, and the
  // shutdown goes on after it.
  EXPECT_TRUE(has(lines, "Closing 4"));
  EXPECT_FALSE(has(lines, "Closing 5"));
  EXPECT_TRUE(has(lines, "Closing 6"));
}

TEST(Lifecycle, FirstShowingResumesTheLastSongOnlyWhenAsked) {
  for (int save : {1, 0}) {
    HeadlessApp h;
    h.store("SaveLastMusic", save);
    h.storeText("LastMusic", "/music/a.mp3");
    h.start();
    // Read before any wait, since the timer runs once and is gone after the wait(1) below.
    auto timers = h.platform.loop().runningTimers();
    bool resume = std::count(timers.begin(), timers.end(), TimerResumeLastSong) == 1;
    EXPECT_EQ(resume, save == 1);
    // The same setting picks the first view: a resumed song opens the player, otherwise the song
    // list shows, even though LastMusic is stored in both rounds.
    EXPECT_EQ(h.app->lists.viewMode, save ? ViewMode::PlayerView : ViewMode::SongListView);
    h.wait(1);
    timers = h.platform.loop().runningTimers();
    EXPECT_EQ(std::count(timers.begin(), timers.end(), TimerResumeLastSong), 0);  // one-shot
    EXPECT_EQ(h.app->lifecycle.firstShowPending, 0);
    h.quit();
  }
}

TEST(Lifecycle, ShutdownSavesTheLastSongAndEmptiesThePublishedValues) {
  HeadlessApp h;
  h.start();
  writeCurrentTitle(h.platform.settings(), "Song");
  // Set by hand with no song opened, so the 42 and the 1 read back below can come from nowhere but
  // these fields at shutdown.
  h.app->playback.PositionSeconds = 42;
  h.app->playback.Paused = 1;
  h.quit();
  StoredValue v;
  ASSERT_TRUE(h.platform.settings().read(SettingsKey, "CurrentTitle", v));
  // The title is emptied, not removed: the read above still has to succeed.
  EXPECT_EQ(v.text, "");
  // Despite its name, this value holds the position reached, PositionSeconds, and not the song's
  // length.
  ASSERT_TRUE(h.platform.settings().read(SettingsKey, "LastDuration", v));
  EXPECT_EQ(v.number, 42u);
  ASSERT_TRUE(h.platform.settings().read(SettingsKey, "LastPaused", v));
  EXPECT_EQ(v.number, 1u);
  EXPECT_TRUE(h.platform.loop().quitting());
}

TEST(Lifecycle, NoDisplayShowsOneMessageBoxAndEndsWithoutShutdownSteps) {
  HeadlessApp h;
  h.store("DebugOn", 1);
  h.start("fbdev");  // the headless platform has no framebuffer
  // The loop is already ending here, before the test's own h.quit().
  EXPECT_TRUE(h.platform.loop().quitting());
  EXPECT_EQ(h.app->display.lastError, 100);
  // The count goes by how the message begins, so its wording after that is free, but a second box
  // would fail the test.
  auto calls = h.platform.recordedWindow().calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("message KIV: ", 0) == 0; }),
            1);
  EXPECT_FALSE(h.platform.recordedWindow().visible());
  h.quit();
  auto lines = h.logMessages();
  // DebugOn is set, so the closing steps would be in the log had they run.
  EXPECT_TRUE(only(lines, {"Closing"}).empty());
  EXPECT_FALSE(has(lines, "SetAllTimer"));
  EXPECT_EQ(lines.back(), "quit");
}

// A first start whose default folder holds no music says so in the list's
// heading and keeps no start folder, so that the next start looks at its
// default again; a default with music is kept.
TEST(Lifecycle, AnEmptyDefaultFolderSaysSoAndIsNotKeptAsTheStartFolder) {
  for (bool music : {false, true}) {
    SCOPED_TRACE(music ? "music" : "none");
    HeadlessApp h;
    const std::string folder = h.dir / "Music";
    std::filesystem::create_directories(folder);
    // The file has no content: its name is enough for it to be listed, and the heading counts it
    // as (1).
    if (music) kiv::test::writeFile(folder + "/a.mp3", "");
    startWithDefaultFolder(h, folder);
    h.wait(200);
    std::string heading = music ? folder + " (1)" : "No music in " + folder;
    EXPECT_NE(stateReport(*h.app).find("\"heading\":\"" + heading + "\""), std::string::npos)
        << stateReport(*h.app);
    StoredValue stored;
    // The result of read() is itself the check: with no music it must be false, meaning that no
    // value is stored at all, not an empty one.
    EXPECT_EQ(h.platform.store().read(SettingsKey, "LastFolder", stored), music) << stored.text;
    h.quit();
  }
}

// A start folder the user played from stays, though it is empty now: its
// card may only be out.
TEST(Lifecycle, AStoredStartFolderThatIsEmptyNowIsKept) {
  HeadlessApp h;
  const std::string folder = h.dir / "Card";
  std::filesystem::create_directories(folder);
  // Stored before the start, and different from the default folder given next, so the heading
  // below tells which of the two was taken.
  h.storeText("LastFolder", folder);
  startWithDefaultFolder(h, h.dir.path());
  h.wait(200);
  EXPECT_EQ(h.app->library.songListTitle, "No music in " + folder);
  StoredValue stored;
  ASSERT_TRUE(h.platform.store().read(SettingsKey, "LastFolder", stored));
  // The counterpart of the test above: an empty folder is not written as the start folder, but one
  // already stored is not erased either.
  EXPECT_EQ(stored.text, folder);
  h.quit();
}
