// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/timers.h"

#include "context/app.h"
#include "app/lifecycle.h"
#include "app/window_resize.h"
#include "device/gsensor.h"
#include "device/phone_status.h"
#include "device/power.h"
#include "device/telephony.h"
#include "playback/playback.h"
#include "playback/song_moves.h"
#include "screens/album_flow.h"
#include "screens/layout.h"

namespace kiv {

// Starts and stops the window's regular timers and carries out what each tick means. SetAllTimer
// and KillAllTimer handle the regular set, while onTimer also serves timers that other code starts
// for a single delayed step. Those steps kill their timer before they act, so that it does not
// fire again.
void SetAllTimer(App& app) {
  MessageLoop& loop = app.loop();
  loop.setTimer(TimerFrame, FramePeriodMs);
  loop.setTimer(TimerClock, 1000);
  loop.setTimer(TimerKeepAwake, app.power.suspendPeriodMs);
  // The setting is in seconds and 0 means no timeout: 30 gives a timer of 30000 ms, 0 starts none.
  if (app.settings.OffLCD) loop.setTimer(TimerBacklightBattery, app.settings.OffLCD * 1000u);
  if (app.settings.ACOffLCD) loop.setTimer(TimerBacklightMains, app.settings.ACOffLCD * 1000u);
  app.debug("SetAllTimer");
}

void KillAllTimer(App& app) {
  // TimerKeepAwake is not in this list, so its check goes on after the others stop.
  for (uint32_t id : {TimerFrame, TimerClock, TimerBacklightBattery, TimerBacklightMains})
    app.loop().killTimer(id);
  app.debug("KillAllTimer");
}

void onTimer(App& app, uint32_t id) {
  MessageLoop& loop = app.loop();
  switch (id) {
    case TimerFrame:
      // A waiting resize is applied first, so this frame is already drawn at the new size.
      applyPendingResize(app);
      frameTick(app);
      break;
    case TimerQuit:
      loop.killTimer(id);
      loop.post(CloseEvent{});
      break;
    case TimerClock: refreshClock(app); break;
    case TimerShow:
      loop.killTimer(id);
      showMainWindow(app);
      break;
    case TimerPosition:
      app.playback.PositionSeconds = getPosition(app);
      // The position is stored on every tick but drawn only when it can be seen, and not over the
      // time shown during a seek.
      if (!app.display.suspended && app.nowPlaying.infoVisible && !app.keys.seeking)
        showTime(app, app.playback.PositionSeconds);
      break;
    case TimerKeepAwake: keepAwakeCheck(app); break;
    case TimerBacklightBattery:
    case TimerBacklightMains:
      loop.killTimer(id);
      backlightOffCheck(app, id == TimerBacklightMains);
      break;
    case TimerTelephonyRestart:
      loop.killTimer(id);
      stopTelephony(app);
      // This blocks the message loop for half a second between stop and start.
      app.platform.clock().sleep(500);
      startTelephony(app);
      break;
    case TimerResumeAfterCall: resumeAfterCall(app); break;
    case TimerResumeLastSong:
      loop.killTimer(id);
      resumeLastSong(app);
      break;
    case TimerKeyGuard:
      loop.killTimer(id);
      app.keys.keyGuard = 0;
      break;
    case TimerOrientation:
      loop.killTimer(id);
      followTurn(app, settleOrientation(app));
      break;
    case TimerFlowWarmUp: flowWarmUpTick(app); break;
    default: break;
  }
}

}  // namespace kiv
