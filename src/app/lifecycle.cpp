// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lifecycle.h"

#include "context/app.h"
#include "app/interface_words.h"
#include "app/screen_output.h"
#include "screens/window_actions.h"
#include "app/timers.h"
#include "app/workers.h"
#include "device/gsensor.h"
#include "device/phone_status.h"
#include "device/power.h"
#include "device/telephony.h"
#include "library/folder_browser.h"
#include "library/media_library_files.h"
#include "library/song_search.h"
#include "library/storage_folders.h"
#include "media/media_info_reader.h"
#include "platform/system_info.h"
#include "playback/player_host.h"
#include "app/remote_control.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/layout.h"
#include "screens/song_list.h"

namespace kiv {

namespace {

// Brings the player up, shows its window and takes it down again. onCreate runs
// initialiseMainWindow and then starts the workers; a failure in either puts the media library
// files back and quits the loop with exit code 1. showMainWindow tells the first showing from
// later ones by lifecycle.firstShowPending. Both shutdown functions pass through takeClose, which
// uses lifecycle.initialised to let the close run once, and then closeAllButDisplay; only
// shutdownApplication goes on to the display.
void failWithMessage(App& app, const std::string& error) {
  app.log.write(error);
  app.platform.window().messageBox("KIV", error);
}

void restoreLibraryFiles(App& app) {
  restoreMediaLibrary(app.libraryEnv, [&](const std::string& line) { app.debug("%s", line.c_str()); });
}

// The settings, with the folder given for this run in place of the stored one.
void loadStartSettings(App& app, const std::string& card) {
  Settings& s = app.settings;
  loadSettings(app.platform.settings(), card, s);
  if (!app.paths.rootFolder.empty()) s.LastFolder = app.paths.rootFolder;
  app.playback.SeekTarget = static_cast<int32_t>(s.LastDuration);
}

// Written whenever the log is open, even without DebugOn.
void logVersionAndModel(App& app) {
  app.log.write("kiv v" KIV_VERSION);
  app.log.write(deviceModel().substr(0, 256));
  if (std::string why = app.platform.settings().error(); !why.empty()) app.log.write(why);
}

// The root takes the loaded folder; browsing starts at its parent.
void startFolders(App& app, const std::string& card) {
  const std::string& folder = app.settings.LastFolder;
  app.debug("<%s>", folder.c_str());
  // Only an absolute path counts as a stored folder; an empty or other text starts the browsing at
  // card.
  app.library.BrowseFolder = folder.rfind('/', 0) == 0 ? startFolderFor(folder, app.libraryEnv) : card;
  initFolders(app.library);
}

// The default start folder the first start stored is not kept while it
// holds no music: the next start looks for its default again, which may be
// given anew (--default-root). A folder the user played from stays, empty
// or not: its card may only be out.
void forgetEmptyDefaultFolder(App& app, const std::string& card) {
  SettingsStore& store = app.platform.settings();
  StoredValue stored;
  if (app.library.RootSongCount == 0 && app.library.RootFolder == card &&
      store.read(SettingsKey, "LastFolder", stored) && stored.text == card &&
      store.remove(SettingsKey, "LastFolder"))
    store.flush();
}

// The song search puts back the cursor the start-up made busy.
void buildRootSongs(App& app, const std::string& card) {
  buildRootSongList(app.library);
  app.platform.window().setBusyCursor(false);
  if (app.library.RootSongCount > 0)
    fillSongListItems(app.library);
  else
    app.library.SongListItems.clear();
  forgetEmptyDefaultFolder(app, card);
  songListRebuilt(app);
}

// False only when no reader could be made, which ends the start-up. A code page the reader does
// not support is merely logged, and the start goes on.
bool applyPlayerSettingsAndMakeReader(App& app) {
  applyPlayerSettings(app);
  app.sharedReader = createSharedReader();
  if (app.sharedReader && !app.sharedReader->setTagCodePage(app.settings.TagCodePage))
    app.debug("TagCodePage %u is not supported, using 1252", app.settings.TagCodePage);
  return app.sharedReader != nullptr;
}

void startPower(App& app) {
  queryBacklightSupport(app);
  // leavePower makes the same SafeMode test before leaveBackgroundPower; the two tests must stay
  // alike, or the power state would be entered without being left, or the reverse.
  if (app.settings.SafeMode != 1) enterBackgroundPower(app);
  computeSuspendPeriod(app);
  app.debug("suspendTimout %d", static_cast<int>(app.power.suspendPeriodMs));
}

void saveLastSongIfKept(App& app) {
  Settings& s = app.settings;
  // With any value but 1 the stored song stays untouched. showMainWindow tests the same setting
  // before it resumes a song.
  if (s.SaveLastMusic != 1) return;
  RememberedSong last = songToRemember(app);
  saveLastSong(app.platform.settings(), s, last.path, last.paused, last.positionSeconds);
}

void clearNowPlayingValues(App& app) {
  writeCurrentTitle(app.platform.settings(), "");
  writeCurrentAlbum(app.platform.settings(), "");
  app.debug("Closing 1");
}

void stopPlayerObjects(App& app) {
  // The player's events end with the player itself.
  if (app.playback.playerOpen) app.debug("Closing 2");
  if (closePlayer(app)) app.debug("Closing 3");
  app.debug("Closing 4");
}

void leavePower(App& app) {
  if (app.settings.SafeMode != 1) {
    leaveBackgroundPower(app);
    app.debug("Closing 5");
  }
  // Unlike the step above, this one runs in safe mode too.
  if (stopPowerNotices(app)) app.debug("Closing 6");
}

void closeSharedReader(App& app) {
  if (!app.sharedReader) return;
  app.sharedReader->close();
  app.debug("Closing 8");
}

void fadeOutAndCloseDisplay(App& app) {
  fadeOutDisplay(app, app.geometry.halfResolutionSystem ? 3 : 1);
  closeDisplayStep(app);
  app.debug("Closing 10");
}

}  // namespace

bool initialiseMainWindow(App& app) {
  setupTouchGeometry(app);
  // A default root given for this run takes the storage card's place in all that follows: in
  // loading the settings, as the start folder, and in the test for an empty default folder.
  std::string card =
      app.paths.defaultRoot.empty() ? storageCardFolder(app.libraryEnv) : app.paths.defaultRoot;
  // Comes before the steps that use the settings: the log of their error, the start folder, the
  // tag code page and the SafeMode test.
  loadStartSettings(app, card);
  logVersionAndModel(app);
  detectGSensor(app);
  app.platform.window().setBusyCursor(true);
  std::string error;
  // This step and the display's report through error. Either failure shows its message and returns
  // before the folders, the skin or the telephony are touched.
  if (!startPlayerControl(app, error)) {
    failWithMessage(app, error);
    return false;
  }
  if (!openDisplayStep(app, error)) {
    failWithMessage(app, error);
    return false;
  }
  finishGeometry(app);
  computeStartupMetrics(app);
  startFolders(app, card);
  loadSkinStep(app);
  setupAlbumFlow(app);
  loadInterfaceWords(app);
  computeLayout(app);
  refreshOperatorAndClock(app);
  readPowerStatus(app);
  refreshConnectionIndicators(app);
  startStatusWatch(app);
  app.debug("<%s>", app.library.BrowseFolder.c_str());
  // Needs startFolders to have set up the library's folders. It also ends the busy cursor set
  // above.
  buildRootSongs(app, card);
  if (!applyPlayerSettingsAndMakeReader(app)) return false;
  startPower(app);
  startTelephony(app);
  startRemoteControl(app);
  showMainWindow(app);
  return true;
}

void onCreate(App& app) {
  if (!initialiseMainWindow(app)) {
    restoreLibraryFiles(app);
    app.lifecycle.exitCode = 1;
    app.loop().quit(app.lifecycle.exitCode);
    return;
  }
  // Set before the workers start, so a close after their failure still runs all its steps. After a
  // failed start-up it stays as it was, and takeClose is not armed.
  app.lifecycle.initialised = true;
  if (!startWorkers(app)) {
    restoreLibraryFiles(app);
    app.lifecycle.exitCode = 1;
    app.loop().quit(app.lifecycle.exitCode);
  }
}

void showMainWindow(App& app) {
  WindowHost& window = app.platform.window();
  if (app.lifecycle.firstShowPending) {
    // With a stored song the player view is chosen at once, while the song itself is left to the
    // timer. openPath kills that timer when the user has asked for something else.
    if (app.settings.SaveLastMusic == 1 && !app.settings.LastMusic.empty()) {
      app.loop().setTimer(TimerResumeLastSong, 0);
      app.lists.viewMode = ViewMode::PlayerView;
    }
    window.enable();
    window.show();
    window.bringToForeground();
    // From now on a call only redraws, fades in and sets the timers; it no longer enables or
    // raises the window, nor resumes a song.
    app.lifecycle.firstShowPending = 0;
  }
  if (app.lists.viewMode == ViewMode::PlayerView || app.lists.viewMode == ViewMode::AlbumFlowView)
    clearScreen(app);
  composeCurrentView(app);
  fadeInDisplay(app, 3 * app.geometry.uiScale);
  app.repaintNeeded = true;
  // KillAllTimer at the start of the close is the counterpart.
  SetAllTimer(app);
}

namespace {

// Runs once; a second close finds nothing left to do.
bool takeClose(App& app) {
  if (!app.lifecycle.initialised) return false;
  // Cleared before the closing steps run, so a second close that arrives while they are under way
  // is refused too.
  app.lifecycle.initialised = false;
  return true;
}

// Everything of the close but the display's own steps.
void closeAllButDisplay(App& app) {
  KillAllTimer(app);
  // Comes before stopPlayer, so that songToRemember sees the playback as the user left it, with
  // its position and pause state.
  saveLastSongIfKept(app);
  stopPlayer(app);
  clearNowPlayingValues(app);
  if (app.lifecycle.gsensorPresent) app.log.line("Close GSensor %d", stopGSensor(app) ? 1 : 0);
  stopRemoteControl(app);
  stopPlayerObjects(app);
  leavePower(app);
  stopTelephony(app);
  stopStatusWatch(app);
  app.debug("Closing 7");
  closeSharedReader(app);
  stopCacheWorker(app);
  // The same restoring that onCreate does when a start fails, so a normal close leaves the library
  // files in the same way.
  restoreLibraryFiles(app);
  app.debug("Closing 9");
}

}  // namespace

// The fade needs an open display, so closing the display is the very last step, after everything
// else has stopped.
void shutdownApplication(App& app) {
  if (!takeClose(app)) return;
  closeAllButDisplay(app);
  fadeOutAndCloseDisplay(app);
}

// Whichever of the two shutdown functions is called first does the work; a later call of either
// returns at once.
void shutdownWithoutDisplay(App& app) {
  if (takeClose(app)) closeAllButDisplay(app);
}

}  // namespace kiv
