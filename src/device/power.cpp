// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/power.h"

#include <algorithm>

#include "context/app.h"
#include "context/timer_ids.h"

namespace kiv {

namespace {

constexpr const char* SuspendTimeoutsKey = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
constexpr uint32_t MissingSuspendTimeout = 999;  // seconds
constexpr uint32_t RemoteWakeMs = 1500;
constexpr int LowBatteryPercent = 20;
constexpr int PulseOnMains = 32, PulseOnBattery = 28;

// The power manager's flags for each state, as the log has always shown them.
uint32_t powerFlags(PowerState state) {
  switch (state) {
    case PowerState::FullOn: return 0x12010000;
    case PowerState::Idle: return 0x00100000;
    case PowerState::Unattended: return 0x00400000;
  }
  return 0;
}

uint32_t suspendTimeout(SettingsStore& store, const char* name) {
  StoredValue v;
  if (!store.read(SuspendTimeoutsKey, name, v) || v.type != ValueType::Number || v.number == 0)
    return MissingSuspendTimeout;
  return v.number;
}

}  // namespace

// In safe mode the platform is not asked, and setBacklight then does nothing but log.
void queryBacklightSupport(App& app) {
  app.power.lcdOffSupported = app.settings.SafeMode != 1 && app.platform.power().backlightSupported();
}

// Raises the flag only; the sleep inhibitor is taken at the next keepAwakeCheck.
void enterBackgroundPower(App& app) { app.power.arranged = true; }

void leaveBackgroundPower(App& app) {
  Power& p = app.power;
  p.arranged = false;
  // Must follow the clearing of arranged: the check then finds no reason to hold the inhibitor and
  // releases it.
  keepAwakeCheck(app);
  if (p.lcdOffSupported && p.backlightOff) app.platform.power().setBacklight(true);
}

void computeSuspendPeriod(App& app) {
  SettingsStore& store = app.platform.settings();
  uint32_t seconds =
      std::min(suspendTimeout(store, "BattSuspendTimeout"), suspendTimeout(store, "ACSuspendTimeout"));
  // One second less than the shorter timeout, so the keep-awake tick comes before it runs out: 300
  // s gives 299000 ms. This has to run before the Unattended state starts that timer.
  app.power.suspendPeriodMs = (seconds - 1) * 1000;
}

void setBacklight(App& app, bool on) {
  Power& p = app.power;
  if (!p.lcdOffSupported) {
    app.debug("h/w not support off LCD");
    return;
  }
  // Tells a darkness made here from one the session made; wakeOnInput and the FullOn state light
  // the screen only for the first kind.
  p.darkenedHere = !on;
  if (on) {
    p.backlightOff = 0;
    // Starts the period in which remoteKeyStep may darken the screen again.
    p.lcdOnTick = app.platform.clock().tickCount();
    app.loop().setTimer(TimerFrame, FramePeriodMs);
  } else {
    p.backlightOff = 1;
    app.loop().killTimer(TimerFrame);  // nothing is drawn in the dark
  }
  app.platform.power().setBacklight(on);
  app.debug("Off LCD %d", on ? 1 : 4);
}

bool backlightIsOn(const App& app) { return !app.power.backlightOff; }

// A setting of 0 starts no timer, so that power source does not darken the screen. Both timers may
// run at once; backlightOffCheck decides by the power source which one counts.
void restartBacklightTimers(App& app) {
  if (app.settings.OffLCD) app.loop().setTimer(TimerBacklightBattery, app.settings.OffLCD * 1000u);
  if (app.settings.ACOffLCD) app.loop().setTimer(TimerBacklightMains, app.settings.ACOffLCD * 1000u);
}

void wakeOnInput(App& app) {
  if (app.power.darkenedHere) setBacklight(app, true);
}

void remoteKeyStep(App& app) {
  // The unsigned difference survives a wrap of the tick count: lit at 0xFFFFFF00 and now at 0x100
  // gives 512 ms, within the limit, so the screen goes dark again. A lcdOnTick of 0 means it was
  // not lit yet.
  uint32_t since = app.platform.clock().tickCount() - app.power.lcdOnTick;
  if (app.power.lcdOnTick != 0 && since < RemoteWakeMs) setBacklight(app, false);
}

void updateBattery(App& app, int percent, int ac) {
  app.debug("Battery:%d %d", percent, ac);
  StatusBarState& st = app.lists.status;
  st.batteryPercent = percent;
  st.acStatus = ac;
  // Exactly 20 percent is already red. On mains the green below replaces either colour.
  st.batteryBrush = makeBrush(percent > LowBatteryPercent ? rgb565(230, 230, 230) : rgb565(230, 0, 0));
  if (ac == 1) {
    st.batteryBrush = makeBrush(rgb565(0, 230, 20));
    st.chargePulse = PulseOnMains;
    // 2 stands for mains with a full battery, set apart from 1, which is mains below 100 percent.
    if (percent == 100) st.acStatus = 2;
  } else {
    st.chargePulse = PulseOnBattery;
  }
  app.repaintNeeded = true;
}

void readPowerStatus(App& app) { updateBattery(app, 100, 1); }

// The inhibitor is held only between enterBackgroundPower and leaveBackgroundPower, and there only
// while a loaded song is not paused. Call this after any of these changes; the platform hears of
// real changes only, so holds and releases alternate.
void keepAwakeCheck(App& app) {
  Power& p = app.power;
  bool hold = p.arranged && app.playback.SongLoaded && !app.playback.Paused;
  if (hold == p.sleepInhibited) return;
  p.sleepInhibited = hold;
  app.platform.power().holdSleepInhibitor(hold);
}

// onMains names the source the elapsed timer belongs to, and the timer of the other source has no
// effect. The screen also stays lit while playback is paused or another window is in front.
void backlightOffCheck(App& app, bool onMains) {
  if (app.lists.status.acStatus == (onMains ? 1 : 0) && !app.playback.Paused &&
      app.platform.window().isForeground() && !app.power.backlightOff)
    setBacklight(app, false);
}

// Asks backlightOff and not darkenedHere, so unlike wakeOnInput it also lights a screen that went
// dark through Idle or Unattended.
void setFullOn(App& app) {
  if (app.power.backlightOff) setBacklight(app, true);
}

void onPowerState(App& app, PowerState state) {
  Power& p = app.power;
  app.debug("Power State: 0x%0X LCD %d", powerFlags(state), p.backlightOff);
  switch (state) {
    case PowerState::FullOn:
      // The session woke the screen; one this program darkened it lights too.
      if (p.darkenedHere) setBacklight(app, true);
      // Also needed when setBacklight was not called above, since Idle and Unattended set this
      // flag without darkenedHere.
      p.backlightOff = 0;
      app.debug("LCD ON");
      p.lcdOnTick = app.platform.clock().tickCount();
      // In the background neither the frame clock nor the backlight timers are started here.
      if (app.platform.window().isForeground()) {
        restartBacklightTimers(app);
        app.loop().setTimer(TimerFrame, FramePeriodMs);
      }
      break;
    case PowerState::Idle: p.backlightOff = 1; break;
    case PowerState::Unattended:
      keepAwakeCheck(app);
      app.loop().setTimer(TimerKeepAwake, p.suspendPeriodMs);
      p.backlightOff = 1;
      app.loop().killTimer(TimerFrame);
      break;
  }
}

bool startPowerNotices(App& app) {
  app.power.noticesStarted = app.platform.power().start(app.loop().poster());
  return app.power.noticesStarted;
}

bool stopPowerNotices(App& app) {
  // A second stop, or one after a failed start, returns false and leaves the platform alone.
  if (!app.power.noticesStarted) return false;
  app.platform.power().stop();
  app.power.noticesStarted = false;
  return true;
}

}  // namespace kiv
