// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/telephony.h"

#include "context/app.h"
#include "context/timer_ids.h"
#include "device/power.h"
#include "playback/playback.h"

namespace kiv {

namespace {

constexpr uint32_t ResumeAfterCallMs = 3000;

// Paused by the call, and neither resumed nor paused again by anything since.
bool stillPausedByCall(const App& app) {
  const Calls& c = app.calls;
  return c.pausedByCall && app.playback.Paused && app.playback.pauseChanges == c.pauseChangesAtCall;
}

// Pauses what plays and remembers that the call did it. A call that comes
// while an earlier call's resume waits holds that pause on: the resume waits
// for this call's end.
void pauseForCall(App& app) {
  Calls& c = app.calls;
  app.loop().killTimer(TimerResumeAfterCall);
  if (!app.playback.Paused) {
    togglePause(app);
    c.pausedByCall = 1;
    c.pauseChangesAtCall = app.playback.pauseChanges;
  } else {
    c.pausedByCall = stillPausedByCall(app) ? 1 : 0;
  }
}

void offering(App& app) {
  Calls& c = app.calls;
  setFullOn(app);
  c.ringing = 1;
  // Leaving here keeps the note made by the first call, which would otherwise be lost because the
  // music is paused by now.
  if (c.inCall) return;  // a second call waiting
  c.inCall = 0;
  // The phone's own call screen takes over, as on any focus loss.
  app.platform.window().minimise();
  app.loop().post(FocusEvent{false, false});
  pauseForCall(app);
  app.debug("prev play %d", c.pausedByCall);
}

void connected(App& app, uint32_t call, bool voice) {
  Calls& c = app.calls;
  app.debug("Connected 0x%0X (0x%0X, 0x%0X)", call, c.callSlot1, c.callSlot2);
  if (voice && call != c.callSlot1 && call != c.callSlot2) {
    if (!c.callSlot1)
      c.callSlot1 = call;
    else
      c.callSlot2 = call;
  }
  c.inCall = 1;
  c.ringing = 0;
  c.dialing = 0;
}

// Frees the call's slot; the resume waits for the last call.
void disconnected(App& app, uint32_t call, bool voice) {
  Calls& c = app.calls;
  if (!voice) {
    app.loop().setTimer(TimerTelephonyRestart, 0);
    return;
  }
  // An outgoing call that ended before it connected has no slot to free.
  if (c.dialing) {
    c.dialing = 0;
    resumeCheck(app);
    return;
  }
  uint32_t* mine = call == c.callSlot1 ? &c.callSlot1 : call == c.callSlot2 ? &c.callSlot2 : nullptr;
  if (mine) {
    *mine = 0;
    // With calls 7 and 9 open, the end of 7 empties slot 1, but 9 keeps the music paused.
    if (c.callSlot1 || c.callSlot2) return;
    c.inCall = 0;
    resumeCheck(app);
    return;
  }
  // A call that was never answered has no slot. The resume is skipped while another call is
  // connected.
  if (c.ringing) {
    c.ringing = 0;
    if (!c.callSlot1 && !c.callSlot2) resumeCheck(app);
  }
}

}  // namespace

bool startTelephony(App& app) {
  app.calls.started = app.platform.telephony().start(app.loop().poster());
  return app.calls.started;
}

void stopTelephony(App& app) {
  Calls& c = app.calls;
  if (!c.started) return;
  app.platform.telephony().stop();
  c.started = false;
  // Emptied so that calls from before the stop cannot hold back a resume after a new start.
  c.callSlot1 = c.callSlot2 = 0;
  c.ringing = c.dialing = c.inCall = 0;
}

void onCallState(App& app, uint32_t call, CallState state, bool voice) {
  switch (state) {
    case CallState::Offering: offering(app); break;
    case CallState::Dialing:
      if (!voice) break;
      pauseForCall(app);
      app.calls.dialing = 1;
      app.calls.inCall = 0;
      break;
    case CallState::Connected: connected(app, call, voice); break;
    case CallState::Disconnected: disconnected(app, call, voice); break;
  }
}

void resumeCheck(App& app) {
  // The music does not start at once: the timer gives it three seconds after the call.
  if (app.settings.ResumeAfterCall == 1 && app.calls.pausedByCall)
    app.loop().setTimer(TimerResumeAfterCall, ResumeAfterCallMs);
}

void resumeAfterCall(App& app) {
  app.loop().killTimer(TimerResumeAfterCall);
  if (stillPausedByCall(app)) togglePause(app);
}

}  // namespace kiv
