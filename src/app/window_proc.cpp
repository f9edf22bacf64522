// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_proc.h"

#include "context/app.h"
#include "app/keys.h"
#include "app/lifecycle.h"
#include "app/pointer.h"
#include "app/timers.h"
#include "device/gsensor.h"
#include "screens/album_flow.h"
#include "screens/find_field.h"
#include "device/phone_status.h"
#include "device/power.h"
#include "device/telephony.h"
#include "app/screen_output.h"
#include "screens/song_change.h"
#include "app/open_path.h"
#include "playback/playback.h"
#include "playback/player_message.h"
#include "app/remote_control.h"
#include "app/window_resize.h"
#include "platform/window_message.h"

namespace kiv {

namespace {

// Sends each event of the program to the code that handles it. handleEvent visits the event with
// EventHandlers, whose overloads act at once or pass it on, and afterwards brings stale screens
// and text input up to date, so a handler need only mark what changed. The focus handlers are
// counterparts: losing focus suspends output, stops timers and drops a pointer press, and gaining
// it resumes output and schedules the showing.
void onFocusGained(App& app, bool fromKey) {
  app.debug("WM_SETFOCUS %d", app.lifecycle.firstShowPending);
  app.platform.window().setFullScreenChrome(true);
  // Until the first showing is done, a focus event sets only the chrome and leaves output, window
  // and timers alone.
  if (app.lifecycle.firstShowPending) return;
  resumeOutput(app);
  WindowHost& window = app.platform.window();
  window.show();
  window.bringToForeground();
  refreshClock(app);
  // The showing follows 80 ms later, when onTimer answers TimerShow with showMainWindow.
  app.loop().setTimer(TimerShow, 80);
  // Focus gained by a key raises the guard for one second; TimerKeyGuard clears it in onTimer.
  if (fromKey) {
    app.keys.keyGuard = 1;
    app.loop().setTimer(TimerKeyGuard, 1000);
  }
}

void onFocusLost(App& app) {
  app.debug("WM_KILLFOCUS");
  app.platform.window().setFullScreenChrome(false);
  suspendOutput(app);
  KillAllTimer(app);
  cancelPointerPress(app);
  app.platform.window().minimise();
}

void onDisplayChange(App& app) {
  app.geometry.deviceRotation = queryDisplayRotation(app);
  app.debug("WM_SETTINGCHANGE: OA = %d, Angle=%d", rotationCode(app.geometry.deviceRotation),
            rotationCode(app.geometry.drawRotation));
}

void closeRequested(App& app) {
  // The exit code is read after the shutdown, so a value set on the way still counts.
  shutdownApplication(app);
  app.loop().quit(app.lifecycle.exitCode);
}

// One handler per event type; a type without one here fails to compile.
struct EventHandlers {
  App& app;
  void operator()(const CreateEvent&) {
    // A second CreateEvent does nothing. The flag is set before onCreate runs, so an event handled
    // inside it cannot start it again.
    if (app.lifecycle.created) return;
    app.lifecycle.created = true;
    onCreate(app);
  }
  void operator()(const CloseEvent&) { closeRequested(app); }
  void operator()(const FocusEvent& e) {
    if (e.gained)
      onFocusGained(app, e.fromKey);
    else
      onFocusLost(app);
  }
  void operator()(const DisplayChangeEvent&) { onDisplayChange(app); }
  void operator()(const KeyEvent& e) {
    if (e.down)
      onKeyDown(app, e.key);
    else
      onKeyUp(app, e.key);
  }
  void operator()(const TextEvent& e) {
    wakeOnInput(app);
    onTextTyped(app, e.text);
  }
  // Both can start, pause or move on from a song: the hold on sleep follows.
  void operator()(const CommandEvent& e) {
    app.debug("WM_COMMAND %d", static_cast<int>(e.id));
    runCommand(app, e.id, e.param);
    keepAwakeCheck(app);
  }
  void operator()(const PlayerEvent& e) {
    app.debug("WM_COMMAND %d", static_cast<int>(playStateNumber(e.state)));
    onPlayerEvent(app, e);
    keepAwakeCheck(app);
  }
  void operator()(const TimerEvent& e) { onTimer(app, e.id); }
  void operator()(const PointerEvent& e) { onPointer(app, e); }
  void operator()(const RaiseEvent&) { app.platform.window().bringToForeground(); }
  void operator()(const NextSongStartedEvent& e) { onNextSongStarted(app, e.path); }
  void operator()(const CallEvent& e) { onCallState(app, e.call, e.state, e.voice); }
  void operator()(const BatteryEvent& e) { updateBattery(app, e.percent, e.acStatus); }
  void operator()(const PowerStateEvent& e) { onPowerState(app, e.state); }
  void operator()(const StatusEvent& e) { onStatusMessage(app, e); }
  void operator()(const ServiceNoticeEvent& e) { app.log.write(e.text); }
  void operator()(const OrientationEvent& e) { onSensorMessage(app, e.code); }
  void operator()(const SensorPresenceEvent& e) { onSensorPresence(app, e.present); }
  void operator()(const AlbumReadyEvent& e) { onAlbumReady(app, e.index); }
  void operator()(const RemoteRequestEvent& e) { onRemoteRequest(app, e); }
  void operator()(const OpenPathEvent& e) { openPath(app, e.path); }
  void operator()(const AudioOutputEvent& e) { onAudioOutput(app, e); }
  // Only the size is kept here; the next TimerFrame does the layout.
  void operator()(const ResizeEvent& e) { noteResize(app, e); }
};

}  // namespace

void handleEvent(App& app, const Event& event) {
  std::visit(EventHandlers{app}, event);
  applyStaleScreens(app);
  syncTextInput(app);
}

}  // namespace kiv
