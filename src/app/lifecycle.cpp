#include "app/lifecycle.h"

#include "app/app.h"
#include "app/interface_words.h"
#include "app/screen_output.h"
#include "app/timers.h"
#include "device/gsensor.h"
#include "device/phone_status.h"
#include "device/power.h"
#include "device/telephony.h"
#include "library/folder_browser.h"
#include "library/media_library_files.h"
#include "playback/song_moves.h"
#include "library/song_search.h"
#include "library/storage_folders.h"
#include "media/media_info_reader.h"
#include "platform/system_info.h"
#include "playback/player_host.h"
#include "playback/remote_control.h"
#include "screens/layout.h"
#include "screens/song_list.h"

namespace kiv {

namespace {

void failWithMessage(App& app, const std::string& error) {
  app.log.write(error);
  app.platform.window().messageBox("KIV", error);
}

void restoreLibraryFiles(App& app) {
  restoreMediaLibrary(app.libraryEnv, [&](const std::string& line) { app.debug("%s", line.c_str()); });
}

}  // namespace

bool initialiseMainWindow(App& app) {
  Settings& s = app.settings;
  setupTouchGeometry(app);                                               // 1
  std::string card = app.paths.defaultRoot.empty() ? storageCardFolder(app.libraryEnv) : app.paths.defaultRoot;
  loadSettings(app.platform.settings(), card, s);                        // 2
  if (!app.paths.rootFolder.empty()) s.LastFolder = app.paths.rootFolder;
  app.playback.SeekTarget = static_cast<int32_t>(s.LastDuration);
  app.log.write("kiv v0.50");                                            // 3
  app.log.write(deviceModel().substr(0, 256));
  if (std::string why = app.platform.settings().error(); !why.empty()) app.log.write(why);
  app.lifecycle.gsensorPresent = detectGSensor(app);                     // 4
  app.platform.window().setBusyCursor(true);                             // 5
  std::string error;
  if (!startPlayerControl(app, error)) {                                 // 6
    failWithMessage(app, error);
    return false;
  }
  obtainPlayerControls(app);                                             // 7
  app.lifecycle.platformMinorVersion = NewerEventModel;                 // 8
  if (!openDisplayStep(app, error)) {                                    // 9
    failWithMessage(app, error);
    return false;
  }
  finishGeometry(app);                                                   // 10
  computeStartupMetrics(app);
  app.debug("<%s>", s.LastFolder.c_str());                               // 11
  app.library.BrowseFolder = s.LastFolder.rfind('/', 0) == 0 ? startFolderFor(s.LastFolder, app.libraryEnv) : card;  // 12
  initFolders(app.library);
  loadSkinStep(app);                                                     // 13
  loadInterfaceWords(app);                                               // 14
  computeLayout(app);                                                    // 15
  refreshOperatorAndClock(app);                                          // 16
  readPowerStatus(app);                                                  // 17
  refreshConnectionIndicators(app);                                      // 18
  app.debug("<%s>", app.library.BrowseFolder.c_str());
  buildRootSongList(app.library);                                        // 19
  app.platform.window().setBusyCursor(false);
  if (app.library.RootSongCount > 0) fillSongListItems(app.library);
  else app.library.SongListItems.clear();
  songListRebuilt(app);
  applyPlayerSettings(app);                                              // 20
  app.sharedReader = createSharedReader();
  if (!app.sharedReader) return false;
  canSwitchBacklightOff(app);                                            // 21
  if (s.SafeMode != 1) enterPowerArrangement(app);                       // 22
  computeSuspendPeriod(app);                                             // 23
  app.debug("suspendTimout %d", static_cast<int>(app.power.suspendPeriodMs));
  startTelephony(app, "KIV");                                            // 24
  if (bluetoothIsOn(app)) startBluetoothRemoteControl(app);              // 25
  showMainWindow(app);                                                   // 26
  return true;
}

void onCreate(App& app) {
  if (!initialiseMainWindow(app)) {
    restoreLibraryFiles(app);
    app.lifecycle.exitCode = 1;
    app.loop().quit(app.lifecycle.exitCode);
    return;
  }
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
    if (app.settings.SaveLastMusic == 1 && !app.settings.LastMusic.empty()) {
      app.loop().setTimer(TimerResumeLastSong, 0);
      app.lists.viewMode = ViewMode::PlayerView;
    }
    window.enable();
    window.show();
    window.bringToForeground();
    app.lifecycle.firstShowPending = 0;
  }
  if (app.lists.viewMode == ViewMode::PlayerView || app.lists.viewMode == ViewMode::AlbumFlowView) clearScreen(app);
  composeCurrentView(app);
  fadeInDisplay(app, 3 * app.geometry.uiScale);
  app.repaintNeeded = true;
  SetAllTimer(app);
}

void shutdownApplication(App& app) {
  // Runs once; a second close finds nothing left to do.
  if (!app.lifecycle.initialised) return;
  app.lifecycle.initialised = false;
  Settings& s = app.settings;
  SettingsStore& store = app.platform.settings();
  for (uint32_t id : {TimerFrame, TimerClock, TimerBacklightBattery, TimerBacklightMains}) app.loop().killTimer(id);
  app.debug("KillAllTimer");                                                       // 1
  if (s.SaveLastMusic == 1) {                                                      // 2
    RememberedSong last = songToRemember(app);
    saveLastSong(store, s, last.path, last.paused, last.positionSeconds);
  }
  stopPlayer(app);                                                                 // 3
  writeCurrentTitle(store, "");                                                    // 4
  writeCurrentAlbum(store, "");
  app.debug("Closing 1");
  if (app.lifecycle.gsensorPresent)                                                // 5, 6
    app.log.line("Close GSensor %d", stopGSensor(app) ? 1 : 0);
  stopBluetoothRemoteControl(app);                                                 // 7
  if (disconnectPlayerEvents(app)) app.debug("Closing 2");                         // 8
  if (closePlayer(app)) app.debug("Closing 3");                                    // 9
  forgetPlayerHost(app);                                                           // 10
  app.debug("Closing 4");
  if (s.SafeMode != 1) {                                                           // 11
    leavePowerArrangement(app);
    app.debug("Closing 5");
  }
  if (stopPowerListener(app)) app.debug("Closing 6");                              // 12
  shutdownTelephony(app);                                                          // 13
  app.debug("Closing 7");
  if (app.sharedReader) {                                                          // 14
    app.sharedReader->close();
    app.debug("Closing 8");
  }
  stopCacheWorker(app);                                                            // 15
  restoreLibraryFiles(app);                                                        // 16
  app.debug("Closing 9");
  fadeOutDisplay(app, app.geometry.halfResolutionSystem ? 3 : 1);                  // 17
  closeDisplayStep(app);
  app.debug("Closing 10");
}

}  // namespace kiv
