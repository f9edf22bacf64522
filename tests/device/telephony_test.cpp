// SPDX-License-Identifier: GPL-3.0-or-later
// The call-state logic on the headless platform: calls arrive as scripted
// events, the resume as timer 1039.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/timers.h"
#include "support/headless_app.h"

namespace kiv::test {
namespace {

// Feeds scripted call events into the app and checks the call flags, the window and the timer that
// resumes the music. The fixture stores ResumeAfterCall before the start, as the setting is loaded
// there, and sets the paused flag afterwards, so each test chooses whether music was playing when
// the call came. A call that pauses the music leaves pausedByCall set; once the last call ends, a
// one-shot timer of three seconds lifts that pause. Virtual time lets the tests check the timer
// one millisecond before it is due and again when it is.
struct CallApp : HeadlessApp {
  CallApp(bool paused = false, int resumeAfterCall = 1) {
    store("ResumeAfterCall", resumeAfterCall);
    start();
    wait(200);
    app->playback.Paused = paused;
  }
  void call(uint32_t id, CallState state, bool voice = true) { send(CallEvent{id, state, voice}); }
  bool timer(uint32_t id) {
    auto t = platform.loop().runningTimers();
    return std::find(t.begin(), t.end(), id) != t.end();
  }
  Calls& calls() { return app->calls; }
};

TEST(Telephony, IncomingWhilePlayingMinimisesPausesAndResumesThreeSecondsAfterTheEnd) {
  CallApp h;
  h.call(1, CallState::Offering);
  // A ringing call sends the window to the back, so the call screen can be seen; a call that is
  // dialled does not.
  EXPECT_FALSE(h.platform.recordedWindow().isForeground());
  EXPECT_EQ(h.calls().pausedByCall, 1);
  EXPECT_EQ(h.calls().ringing, 1);
  EXPECT_FALSE(h.timer(TimerFrame)) << "the focus loss stops the frame clock";
  h.call(1, CallState::Connected);
  EXPECT_EQ(h.calls().inCall, 1);
  // The slot holds the call's id, which is how a later Disconnected is matched while a second call
  // is going on.
  EXPECT_EQ(h.calls().callSlot1, 1u);
  EXPECT_EQ(h.calls().ringing, 0);
  h.call(1, CallState::Disconnected);
  EXPECT_EQ(h.calls().inCall, 0);
  EXPECT_TRUE(h.timer(TimerResumeAfterCall));
  // 2999 ms leaves the timer running and one more makes the full 3000, which fixes the delay
  // exactly.
  h.wait(2999);
  EXPECT_TRUE(h.timer(TimerResumeAfterCall));
  h.wait(1);
  EXPECT_FALSE(h.timer(TimerResumeAfterCall)) << "one-shot";
  h.quit();
}

// Cases where nothing is resumed, and the missed and abandoned calls that are.
TEST(Telephony, ResumeIsScheduledOnlyForCallsThatPausedTheMusic) {
  struct Case {
    const char* name;
    bool paused;
    int resumeAfterCall;
    std::vector<CallEvent> events;
    bool resumes;
  };
  const Case cases[] = {
      {"answered, ResumeAfterCall 0",
       false,
       0,
       {{1, CallState::Offering}, {1, CallState::Connected}, {1, CallState::Disconnected}},
       false},
      {"answered while paused",
       true,
       1,
       {{1, CallState::Offering}, {1, CallState::Connected}, {1, CallState::Disconnected}},
       false},
      {"missed", false, 1, {{1, CallState::Offering}, {1, CallState::Disconnected}}, true},
      {"outgoing abandoned", false, 1, {{1, CallState::Dialing}, {1, CallState::Disconnected}}, true},
      {"outgoing answered",
       false,
       1,
       {{1, CallState::Dialing}, {1, CallState::Connected}, {1, CallState::Disconnected}},
       true},
  };
  for (const Case& c : cases) {
    CallApp h(c.paused, c.resumeAfterCall);
    for (const CallEvent& e : c.events) h.send(e);
    // Checked straight after the last event, when no virtual time has passed, so the timer is
    // either set or was never started.
    EXPECT_EQ(h.timer(TimerResumeAfterCall), c.resumes) << c.name;
    h.quit();
  }
}

// What happens in the three seconds after a call decides the resume: it
// only ever undoes the call's own pause.
TEST(Telephony, TheResumeAfterACallOnlyResumesMusicTheCallStillHoldsPaused) {
  using Step = std::function<void(CallApp&)>;
  const Step playPause = [](CallApp& h) { h.send(CommandEvent{Command::PlayPause}); };
  const Step rings = [](CallApp& h) { h.call(2, CallState::Offering); };
  const Step ends = [](CallApp& h) { h.call(2, CallState::Disconnected); };
  struct Case {
    const char* name;
    std::vector<Step> within;
    bool pausedAfter;
  };
  const Case cases[] = {
      {"nothing", {}, false},
      {"resumed by the user", {playPause}, false},
      {"resumed and paused again by the user", {playPause, playPause}, true},
      {"a second call rings", {rings}, true},
      {"a second call rings and ends", {rings, ends}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallApp h;
    // An abandoned outgoing call is the shortest way to have the music paused by a call and the
    // resume timer running.
    h.call(1, CallState::Dialing);
    h.call(1, CallState::Disconnected);
    ASSERT_EQ(h.app->playback.Paused, 1);
    h.wait(1000);
    for (const Step& step : c.within) step(h);
    // The steps come 1 s after the call, so this wait reaches 4 s. That covers the first timer,
    // due at 3 s, and a new one started by a second call ending at 1 s, due at exactly 4 s.
    h.wait(3000);
    EXPECT_EQ(h.app->playback.Paused, c.pausedAfter);
    h.quit();
  }
}

TEST(Telephony, OutgoingCallPausesWithoutMinimising) {
  CallApp h;
  h.call(4, CallState::Dialing);
  EXPECT_TRUE(h.platform.recordedWindow().isForeground());
  EXPECT_EQ(h.calls().pausedByCall, 1);
  EXPECT_EQ(h.calls().dialing, 1);
  h.quit();
}

TEST(Telephony, CallWaitingResumesOnlyAfterTheFirstCallEnds) {
  CallApp h;
  h.call(1, CallState::Offering);
  h.call(1, CallState::Connected);
  h.call(2, CallState::Offering);  // waiting: changes nothing more
  EXPECT_EQ(h.calls().pausedByCall, 1);
  h.call(2, CallState::Disconnected);  // rejected
  // The rejected second call has ended, but the first is still connected, so music must not start
  // over it.
  EXPECT_FALSE(h.timer(TimerResumeAfterCall));
  EXPECT_EQ(h.calls().inCall, 1);
  h.call(1, CallState::Disconnected);
  EXPECT_TRUE(h.timer(TimerResumeAfterCall));
  h.quit();
}

TEST(Telephony, TwoCallsEndingASecondApartResumeThreeSecondsAfterTheLast) {
  CallApp h;
  h.call(1, CallState::Offering);
  h.call(1, CallState::Connected);
  h.call(2, CallState::Offering);
  h.call(2, CallState::Connected);
  EXPECT_EQ(h.calls().callSlot2, 2u);
  h.call(1, CallState::Disconnected);
  // Slot 1 is free but slot 2 still holds a call, so the end of one call alone starts no timer.
  EXPECT_FALSE(h.timer(TimerResumeAfterCall));
  h.wait(1000);
  h.call(2, CallState::Disconnected);
  EXPECT_TRUE(h.timer(TimerResumeAfterCall));
  // The three seconds count from the second end, so the music resumes 4 s after the first call
  // ended, not 3 s.
  h.wait(2999);
  EXPECT_TRUE(h.timer(TimerResumeAfterCall));
  h.wait(1);
  EXPECT_FALSE(h.timer(TimerResumeAfterCall));
  h.quit();
}

TEST(Telephony, UnclassifiedCallRestartsTheWatch) {
  CallApp h;
  // The app has already started the watch, so the count is compared with this base and not with
  // zero.
  int starts = h.platform.scriptedTelephony().starts;
  h.call(9, CallState::Offering);
  // The last argument marks the call as not voice, and this is what asks for the restart.
  h.call(9, CallState::Disconnected, false);
  EXPECT_TRUE(h.timer(TimerTelephonyRestart));
  // No time needs to pass: the restart timer is due at once, and this only lets the loop run it.
  h.wait(0);
  EXPECT_EQ(h.platform.scriptedTelephony().starts, starts + 1);
  EXPECT_EQ(h.calls().ringing, 0) << "the restart forgets the calls";
  h.quit();
  // Quitting must stop the watch that the restart began, not only the first one.
  EXPECT_FALSE(h.platform.scriptedTelephony().running);
}

}  // namespace
}  // namespace kiv::test
