// SPDX-License-Identifier: GPL-3.0-or-later
// Backlight, suspend prevention and battery figures on the headless
// platform, with the power notices posted as a service would.
#include <gtest/gtest.h>

#include "app/timers.h"
#include "device/power.h"
#include "support/headless_app.h"

namespace kiv::test {
namespace {

// Runs the app on a scripted power device and moves virtual time to see when the light goes off,
// when it returns and when suspend is held back. The fixture stores its settings before the start,
// since they are loaded there, and play() then sets the playback state by hand and announces it
// with a player event. Most backlight tests check two things: the light of the device and the
// app's own backlightOff flag, which must agree. Tests that have to change the platform before the
// start use HeadlessApp directly.
struct PowerApp : HeadlessApp {
  explicit PowerApp(std::initializer_list<std::pair<const char*, uint32_t>> values = {}) {
    for (auto [name, value] : values) store(name, value);
    start();
    wait(200);
  }
  // A song plays; the player says so.
  void play(bool paused = false) {
    // The state is set before the event is sent, so whatever handles the event already sees a
    // loaded song and the right paused flag.
    app->playback.SongLoaded = 1;
    app->playback.Paused = paused;
    send(PlayerEvent{paused ? PlayerState::Paused : PlayerState::Playing});
  }
  ScriptedPower& power() { return platform.scriptedPower(); }
};

TEST(Backlight, GoesOffAfterOffLcdSecondsOnBatteryOnlyWhilePlaying) {
  struct Case {
    const char* name;
    uint32_t offLcd;
    int ac;
    bool paused;
    bool dark;
  };
  // Only the first case may go dark; each of the others changes one condition: paused, a time of
  // 0, or mains power with its own time at 0.
  for (Case c :
       {Case{"battery, playing", 25, 0, false, true}, Case{"battery, paused", 25, 0, true, false},
        Case{"battery, OffLCD 0", 0, 0, false, false}, Case{"mains, ACOffLCD 0", 25, 1, false, false}}) {
    PowerApp h({{"OffLCD", c.offLcd}});
    h.send(BatteryEvent{60, c.ac});
    h.play(c.paused);
    h.key(Key::F1);  // the last key restarts the count
    // With OffLCD at 25 the light must still be on 24.9 s after the key and off at 25.1 s, so the
    // two waits enclose the limit.
    h.wait(24900);
    EXPECT_TRUE(h.power().lightOn) << c.name;
    h.wait(200);
    EXPECT_EQ(!h.power().lightOn, c.dark) << c.name;
    EXPECT_EQ(h.app->power.backlightOff, c.dark) << c.name;
    h.quit();
  }
}

TEST(Backlight, ATouchOrAKeyLightsAScreenThisProgramDarkened) {
  for (bool byTouch : {true, false}) {
    PowerApp h({{"OffLCD", 25}});
    h.send(BatteryEvent{60, 0});
    h.play(false);
    h.wait(25100);
    // The rest means nothing unless the screen really went dark, so the test stops here if it did
    // not.
    ASSERT_FALSE(h.power().lightOn);
    if (byTouch)
      h.send(PointerEvent{PointerPhase::Down, 120, 160});
    else
      h.send(KeyEvent{Key::F1, true});
    EXPECT_TRUE(h.power().lightOn) << byTouch;
    EXPECT_EQ(h.app->power.backlightOff, 0) << byTouch;
    h.quit();
  }
  // The session's own wake lights it too, not only the program's belief.
  PowerApp h({{"OffLCD", 25}});
  h.send(BatteryEvent{60, 0});
  h.play(false);
  h.wait(25100);
  ASSERT_FALSE(h.power().lightOn);
  // No input arrives here, only the power notice, and the device's light must come on for it as
  // well.
  h.send(PowerStateEvent{PowerState::FullOn});
  EXPECT_TRUE(h.power().lightOn);
  h.quit();
}

TEST(Backlight, RemoteCommandSoonAfterTheLightCameOnDarkensItAgain) {
  // The light came on through the FullOn notice, and the command follows after 0.8 s or 2 s. The
  // limit for "soon" lies between the two.
  for (auto [afterMs, dark] : {std::pair{800u, true}, std::pair{2000u, false}}) {
    PowerApp h;
    h.wait(1000);
    h.send(PowerStateEvent{PowerState::FullOn});
    h.wait(afterMs);
    h.send(CommandEvent{Command::RemotePlayPause, 0});
    EXPECT_EQ(!h.power().lightOn, dark) << afterMs;
    h.quit();
  }
}

TEST(Backlight, WithoutASwitchNothingIsTouched) {
  HeadlessApp h;
  // Set before start, which is why this test cannot use PowerApp: its constructor has already
  // started the app.
  h.platform.scriptedPower().backlightSwitch = false;
  h.start();
  h.wait(200);
  h.key(Key::App3);
  EXPECT_TRUE(h.platform.scriptedPower().lightOn);
  EXPECT_EQ(h.app->power.backlightOff, 0);
  h.quit();
}

TEST(Backlight, IdleAndUnattendedStatesCountAsDark) {
  PowerApp h;
  h.send(PowerStateEvent{PowerState::Idle});
  EXPECT_EQ(h.app->power.backlightOff, 1);
  h.send(PowerStateEvent{PowerState::FullOn});
  EXPECT_EQ(h.app->power.backlightOff, 0);
  h.send(PowerStateEvent{PowerState::Unattended});
  EXPECT_EQ(h.app->power.backlightOff, 1);
  auto t = h.platform.loop().runningTimers();
  // Drawing stops while the screen counts as dark, but the keep-awake timer must go on running.
  EXPECT_EQ(std::count(t.begin(), t.end(), TimerFrame), 0) << "no frames in the dark";
  EXPECT_EQ(std::count(t.begin(), t.end(), TimerKeepAwake), 1);
  h.quit();
}

TEST(SleepInhibitor, HeldWhilePlayingReleasedWhenPausedAndAtQuit) {
  PowerApp h;
  EXPECT_FALSE(h.power().inhibited) << "nothing plays yet";
  h.play();
  EXPECT_TRUE(h.power().inhibited);
  h.play(true);
  EXPECT_FALSE(h.power().inhibited);
  // Playing again before quitting makes sure that it is quit, and not the pause above, that
  // releases the inhibitor.
  h.play();
  h.quit();
  EXPECT_FALSE(h.power().inhibited);
}

TEST(SleepInhibitor, SafeModeNeverTakesIt) {
  PowerApp h({{"SafeMode", 1}});
  h.play();
  EXPECT_FALSE(h.power().inhibited);
  h.key(Key::App3);
  // In safe mode this key must leave the light on too.
  EXPECT_TRUE(h.power().lightOn);
  h.quit();
}

TEST(SuspendPeriod, OneSecondBeforeTheShorterTimeoutAndMissingCountsAs999) {
  struct Case {
    std::vector<std::pair<const char*, uint32_t>> values;
    uint32_t periodMs;
  };
  // The period is the smaller timeout less one second, in milliseconds. 180 with the other missing
  // is min(180, 999) - 1 = 179 s; a stored 0 does not count as the shorter one; with neither
  // stored it is 999 - 1 = 998 s.
  for (const Case& c :
       {Case{{{"BattSuspendTimeout", 180}}, 179000},
        Case{{{"BattSuspendTimeout", 180}, {"ACSuspendTimeout", 0}}, 179000}, Case{{}, 998000},
        Case{{{"BattSuspendTimeout", 600}, {"ACSuspendTimeout", 300}}, 299000}}) {
    HeadlessApp h;
    bool created;
    const char* key = "System\\CurrentControlSet\\Control\\Power\\Timeouts";
    // The key is filled before start, because the app works out the period while starting.
    h.platform.store().createKey(key, created);
    for (auto [name, value] : c.values) h.platform.store().writeNumber(key, name, value, 4);
    h.start();
    EXPECT_EQ(h.app->power.suspendPeriodMs, c.periodMs);
    h.quit();
  }
}

TEST(Battery, FillColourAndChargeStatus) {
  struct Case {
    int percent, ac;
    uint16_t colour;
    int acStatus, pulse;
  };
  // On battery the colour changes from red to grey somewhere above 15 and by 21 percent. On mains
  // it is green, with status 2 at 100 percent and 1 below. An ac value of 255 is passed on as the
  // status but drawn as on battery, with pulse 28.
  for (Case c : {Case{15, 0, rgb565(230, 0, 0), 0, 28}, Case{21, 0, rgb565(230, 230, 230), 0, 28},
                 Case{100, 1, rgb565(0, 230, 20), 2, 32}, Case{50, 1, rgb565(0, 230, 20), 1, 32},
                 Case{255, 255, rgb565(230, 230, 230), 255, 28}}) {
    PowerApp h;
    h.send(BatteryEvent{c.percent, c.ac});
    const StatusBarState& st = h.app->lists.status;
    EXPECT_EQ(st.batteryBrush.colour, c.colour) << c.percent;
    EXPECT_EQ(st.acStatus, c.acStatus) << c.percent;
    EXPECT_EQ(st.chargePulse, c.pulse) << c.percent;
    h.quit();
  }
}

}  // namespace
}  // namespace kiv::test
