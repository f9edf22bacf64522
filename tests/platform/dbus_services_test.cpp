// SPDX-License-Identifier: GPL-3.0-or-later
// The D-Bus services against python-dbusmock mocks on a private bus that
// stands in for both the system and the session bus. The mocks are driven
// with gdbus; every wait is for an event, up to a generous limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_orientation.h"
#include "platform/linux/dbus_power.h"
#include "platform/linux/dbus_telephony.h"
#include "support/temp_dir.h"

// Handed to posix_spawnp, so children inherit the bus addresses that PrivateBus::SetUp puts into
// the environment.
extern char** environ;

namespace kiv::test {
namespace {

const std::string Mocks = std::string(KIV_SOURCE_DIR) + "/tests/platform/mocks";

// out -1: the child's output goes nowhere.
pid_t spawn(std::vector<std::string> args, int out = -1) {
  // Starts a program found through PATH and gives its pid, or -1 when it could not be started.
  // Only standard output is redirected; error output stays the test's own, so a mock's complaints
  // remain visible.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0)
    posix_spawn_file_actions_adddup2(&actions, out, 1);
  else
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // The pointers lead into args, which is taken by value and lives until the return. The list has
  // to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp reports failure by its return value and may leave pid undefined, so it is set
  // back to -1, which end() ignores.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The guard matters: kill() with -1 would signal every process it may reach, and with 0 the test's
// own process group. Waiting afterwards reaps the child, so the mock has really gone when this
// returns.
void end(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// One private bus for the whole program: GIO keeps its bus connections.
class PrivateBus : public ::testing::Environment {
 public:
  // The daemon writes its address into a pipe, and the address goes into the environment for the
  // tests and their children. A failure on the way returns early and leaves ready false, which
  // makes the tests skip.
  void SetUp() override {
    int fds[2];
    if (pipe(fds) != 0) return;
    // Its configuration names no service folders: the machine's own services
    // are never started in place of the mocks.
    daemon_ = spawn({"dbus-daemon", "--config-file=" KIV_TEST_DATA "/dbus/private-bus.conf", "--nofork",
                     "--print-address=1"},
                    fds[1]);
    // The parent's copy of the write end must go before the read: otherwise a daemon that failed
    // to start would leave the read waiting forever instead of reaching end of file.
    close(fds[1]);
    char buffer[512];
    // Blocks until the daemon prints its address, so this is also the wait for its start.
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n <= 0) return;
    std::string address(buffer, n);
    // Drops the newline after the address. If there were nothing but newlines, npos + 1 wraps to 0
    // and the whole string is erased.
    address.erase(address.find_last_not_of("\n") + 1);
    // Both variables have to be set before the first connection is made, and before any mock or
    // gdbus is spawned, since they find the bus through them.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ready = true;
  }
  void TearDown() override { end(daemon_); }
  static inline bool ready = false;

 private:
  pid_t daemon_ = -1;
};

// Initialised before main, so the environment is registered before the tests run. GoogleTest owns
// the object and deletes it.
const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// What the services posted, waited for.
class Recorder {
 public:
  // The returned function keeps a pointer to this recorder, so the recorder must outlive every
  // service it was given to. The lock lets events arrive from another thread while the test waits
  // or reads.
  Post post() {
    return [this](Event e) {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
      changed_.notify_all();
    };
  }
  // Waits until some event satisfies the test; false after the limit.
  template <class T>
  bool waitFor(std::function<bool(const T&)> test) {
    // Reads forward only. The place in the list is shared by all event types, so events passed
    // over on the way are gone for later calls, and the match itself is consumed: a hit at index 4
    // leaves seen_ at 5. Waiting for A and then B therefore also checks their order. The test
    // function runs under the lock and must not call the recorder.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15), [&] {
      for (; seen_ < events_.size(); ++seen_)
        if (const T* e = std::get_if<T>(&events_[seen_]); e && test(*e)) return ++seen_, true;
      return false;
    });
  }
  // The same over every event so far, for first readings: the services
  // answer in any order.
  template <class T>
  bool eventually(std::function<bool(const T&)> test) {
    // Starts from the first event on each wake-up and leaves seen_ alone, so it can match what
    // waitFor already passed and takes nothing away from later waits.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15), [&] {
      return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
        const T* t = std::get_if<T>(&e);
        return t && test(*t);
      });
    });
  }
  template <class T>
  std::vector<T> all() {
    // Gives a copy taken under the lock, in order of arrival, which the test can examine while
    // more events come in.
    std::lock_guard lock(mutex_);
    std::vector<T> out;
    for (const Event& e : events_)
      if (const T* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
  // Index of the first event waitFor has not looked at yet.
  size_t seen_ = 0;
};

// Runs the command through the shell and collects its standard output until it ends. Quotes in the
// command are therefore read by the shell first, and a pipe that cannot be opened gives an empty
// string.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  return out;
}

// A mock from a template (stock or ours) with its parameters.
struct Mock {
  // Open to the tests so that they can end a mock early. They must then set it to -1, or the
  // destructor would signal and wait for a process already reaped.
  pid_t pid;
  Mock(const std::string& templ, const std::string& parameters = "{}") {
    pid = spawn({"/usr/bin/python3", "-m", "dbusmock", "--template", templ, "-p", parameters});
  }
  explicit Mock(std::vector<std::string> args) : pid(spawn(std::move(args))) {}
  ~Mock() { end(pid); }
};

// The --system option leads to the private bus, through the address in the environment. Since args
// passes through the shell, a value that needs its own quotes at gdbus wants a second pair around
// it. Errors are merged into the reply, so a failed call returns its message.
std::string mockCall(const std::string& dest, const std::string& path, const std::string& method,
                     const std::string& args = "") {
  return run("gdbus call --system --dest " + dest + " --object-path " + path + " --method " + method +
             " " + args + " 2>&1");
}

std::string mmCall(const std::string& method, const std::string& args = "") {
  return mockCall("org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1",
                  "org.freedesktop.DBus.Mock." + method, args);
}

// Asks until the mock is on the bus and answers; gives its reply.
std::string whenUp(const std::function<std::string()>& ask, const char* expect) {
  // Tries up to 150 times with a tenth of a second between, so about 15 s and the time of the
  // calls. It returns the last reply even when the expected text never came, so a caller that
  // depends on it has to check. The call is repeated until it succeeds, which matters for calls
  // that add something.
  std::string reply;
  for (int i = 0; i < 150; ++i, usleep(100000))
    if ((reply = ask()).find(expect) != std::string::npos) break;
  return reply;
}

// Takes what stands between the first and the last quote. In the example the quotes are at 12 and
// 15, so two characters from 13 on are returned: /x. A reply without quotes gives an empty string.
std::string callPath(const std::string& reply) {  // "(objectpath '/x',)\n"
  size_t a = reply.find('\''), b = reply.rfind('\'');
  return a == std::string::npos ? std::string() : reply.substr(a + 1, b - a - 1);
}

class DbusServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a machine without the daemon
    // reports skipped tests and not failures.
    if (!PrivateBus::ready) GTEST_SKIP() << "no dbus-daemon";
  }
  // Declared before the thread and so destroyed after it: whatever still posts while the thread
  // winds down finds the recorder alive. Services are locals of the tests and go before both.
  Recorder events;
  GlibThread thread;
};

bool isCall(const CallEvent& e, uint32_t id, CallState state) {
  return e.call == id && e.state == state;
}

// Each telephony backend's mock, and how its call states are written.
struct CallBackend {
  // Also used as the suffix of the test's name, where GoogleTest allows only letters, digits and
  // underscores.
  const char* name;
  std::string templ, busName, root;
  // AddCall's and SetCallState's state arguments.
  const char *incoming, *active, *ended, *dialing, *alerting;
};

// Found by GoogleTest through the argument's namespace; without it, failure messages would show
// the parameter as raw bytes.
void PrintTo(const CallBackend& b, std::ostream* out) { *out << b.name; }

class TelephonyBackends : public DbusServices, public ::testing::WithParamInterface<CallBackend> {
 protected:
  // The mock's control methods sit on the backend's own bus name and root object, so the test body
  // can stay the same for both backends.
  std::string control(const std::string& method, const std::string& args) {
    const CallBackend& b = GetParam();
    return mockCall(b.busName, b.root, "org.freedesktop.DBus.Mock." + method, args);
  }
};

TEST_P(TelephonyBackends, CallsBecomeCallEventsAndALateStartIsPickedUp) {
  const CallBackend& b = GetParam();
  DbusTelephony telephony(thread);
  ASSERT_TRUE(telephony.start(events.post()));
  // The mock is started only after this notice, which proves that the service was watching before
  // the backend appeared on the bus.
  ASSERT_TRUE(events.waitFor<ServiceNoticeEvent>(
      [&](const ServiceNoticeEvent& e) { return e.text == b.busName + " is not available"; }));
  Mock mock(b.templ);
  auto setState = [&](const std::string& call, const char* state) {
    control("SetCallState", "'" + call + "' " + state);
  };
  // The mock's process has only just been spawned, so the first call is repeated until it returns
  // an object path; later calls need no such wait.
  std::string call = callPath(
      whenUp([&] { return control("AddCall", std::string("'5550000' ") + b.incoming); }, "objectpath"));
  ASSERT_FALSE(call.empty());
  ASSERT_TRUE(
      events.waitFor<CallEvent>([](const CallEvent& e) { return e.state == CallState::Offering; }));
  // The test cannot know the number the service gives a call, so it takes it from the newest
  // event, the Offering just seen.
  uint32_t id = events.all<CallEvent>().back().call;
  setState(call, b.active);
  ASSERT_TRUE(events.waitFor<CallEvent>(
      [&](const CallEvent& e) { return isCall(e, id, CallState::Connected); }));
  setState(call, b.ended);
  ASSERT_TRUE(events.waitFor<CallEvent>(
      [&](const CallEvent& e) { return isCall(e, id, CallState::Disconnected); }));
  // The call is already reported as Disconnected, so removing its object only clears the mock
  // before the second call.
  control("RemoveCall", "'" + call + "'");
  // An outgoing call moves through dialling and ringing out: one Dialing.
  std::string out = callPath(control("AddCall", std::string("'5551111' ") + b.dialing));
  // Ringing out at the far end is still Dialing to the listener. The step is not waited for, since
  // it should post nothing; the count at the end checks that.
  setState(out, b.alerting);
  setState(out, b.active);
  // Any number other than the first call's must belong to the outgoing one.
  ASSERT_TRUE(events.waitFor<CallEvent>(
      [&](const CallEvent& e) { return e.call != id && e.state == CallState::Connected; }));
  // The modem goes: its call ends with it.
  control("RemoveModem", "");
  ASSERT_TRUE(events.waitFor<CallEvent>(
      [&](const CallEvent& e) { return e.call != id && e.state == CallState::Disconnected; }));
  std::vector<CallEvent> all = events.all<CallEvent>();
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const CallEvent& e) { return e.state == CallState::Dialing; }),
            1);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const CallEvent& e) { return e.voice; }));
  telephony.stop();
}

// ModemManager's mock takes numbers, a single one to add a call and a pair to change its state;
// oFono's takes words. The single quotes around the words are removed by the shell.
INSTANTIATE_TEST_SUITE_P(
    DbusServices, TelephonyBackends,
    ::testing::Values(CallBackend{"ModemManager", Mocks + "/mm_template.py",
                                  "org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1", "3",
                                  "4 3", "7 4", "1", "2 0"},
                      CallBackend{"oFono", Mocks + "/ofono_template.py", "org.ofono", "/", "'incoming'",
                                  "'active'", "'disconnected'", "'dialing'", "'alerting'"}),
    [](const auto& info) { return std::string(info.param.name); });

// oFono counts only while ModemManager is away: a call both report is one.
TEST_F(DbusServices, OfonoStandsBackWhileModemManagerRuns) {
  // Both mocks are up and hold a ringing call before the service starts, so it meets the two at
  // once in its first reading.
  Mock mm(Mocks + "/mm_template.py");
  Mock ofono(Mocks + "/ofono_template.py");
  whenUp([] { return mmCall("AddCall", "'5550000' 3"); }, "objectpath");
  whenUp(
      [] {
        return mockCall("org.ofono", "/", "org.freedesktop.DBus.Mock.AddCall", "'5550000' 'incoming'");
      },
      "objectpath");
  DbusTelephony telephony(thread);
  ASSERT_TRUE(telephony.start(events.post()));
  ASSERT_TRUE(
      events.waitFor<CallEvent>([](const CallEvent& e) { return e.state == CallState::Offering; }));
  // ModemManager goes: the call oFono still has takes over.
  end(mm.pid);
  // The process is already reaped, so the destructor must not signal its number again.
  mm.pid = -1;
  // These two waits read forward, so the old call has to end before the new one is offered.
  ASSERT_TRUE(
      events.waitFor<CallEvent>([](const CallEvent& e) { return e.state == CallState::Disconnected; }));
  ASSERT_TRUE(
      events.waitFor<CallEvent>([](const CallEvent& e) { return e.state == CallState::Offering; }));
  std::vector<CallEvent> all = events.all<CallEvent>();
  // Offering, Disconnected, Offering and nothing else: a further event would mean that oFono's
  // call was also reported while ModemManager was there. The numbers differ because the second
  // backend's call counts as a new one.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[0].call, all[2].call);
  telephony.stop();
}

TEST_F(DbusServices, BatteryFromUPowerAndTheSleepInhibitorAsAHeldDescriptor) {
  Mock upower("upower", "{\"OnBattery\": true}");
  Mock logind("logind");
  auto inhibitors = [] {
    return mockCall("org.freedesktop.login1", "/org/freedesktop/login1",
                    "org.freedesktop.login1.Manager.ListInhibitors");
  };
  whenUp(inhibitors, "(");
  // The reply is kept only to be shown if the battery event does not come, since a failed setup
  // call would be the likely cause.
  std::string setup = whenUp(
      [] {
        return mockCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                        "org.freedesktop.DBus.Mock.SetupDisplayDevice",
                        "2 2 15.0 10.0 60.0 1.0 3600 0 true 'battery' 1");
      },
      "()");
  // The empty second argument names no backlight device.
  DbusPower power(thread, "");
  ASSERT_TRUE(power.start(events.post()));
  EXPECT_TRUE(events.waitFor<BatteryEvent>([](const BatteryEvent& e) {
    return e.percent == 15 && e.acStatus == 0;
  })) << setup;
  EXPECT_FALSE(power.backlightSupported()) << "no backlight named";
  power.holdSleepInhibitor(true);
  // The inhibitor may reach logind a little after the call returns, so the list is polled. The
  // check on the result then makes sure the entry is of the sleep kind and held under this name.
  EXPECT_NE(whenUp(inhibitors, "KIV").find("'sleep', 'KIV'"), std::string::npos);
  power.holdSleepInhibitor(false);
  // whenUp can only wait for a text to appear, so the absence of the entry is turned into the word
  // "gone"; otherwise the list itself is returned and shown in the failure.
  EXPECT_EQ(whenUp(
                [&] {
                  std::string r = inhibitors();
                  return r.find("KIV") == std::string::npos ? "gone" : r;
                },
                "gone"),
            "gone");
  // Changes the property on the mock's manager, and the service should turn that into a
  // PowerStateEvent.
  mockCall("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Properties.Set",
           "org.freedesktop.login1.Manager IdleHint '<true>'");
  EXPECT_TRUE(events.waitFor<PowerStateEvent>(
      [](const PowerStateEvent& e) { return e.state == PowerState::Idle; }));
  power.stop();
}

// A machine without a battery runs on mains: with no UPower at all, and
// with UPower whose display device has no battery behind it.
TEST_F(DbusServices, NoBatteryMeansMains) {
  // Without a battery the charge is reported as 255, outside the range of a percentage, together
  // with 1 for mains.
  auto mains = [](const BatteryEvent& e) { return e.percent == 255 && e.acStatus == 1; };
  {
    // The block ends the first DbusPower before any mock starts, so it never sees UPower. Its
    // event is consumed by the wait, and the wait further down needs a new one.
    DbusPower power(thread, "");
    ASSERT_TRUE(power.start(events.post()));
    EXPECT_TRUE(events.waitFor<BatteryEvent>(mains)) << "no UPower";
    power.stop();
  }
  Mock upower("upower", "{\"OnBattery\": false}");
  Mock logind("logind");
  whenUp(
      [] {
        return mockCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                        "org.freedesktop.UPower.GetDisplayDevice");
      },
      "DisplayDevice");
  DbusPower power(thread, "");
  ASSERT_TRUE(power.start(events.post()));
  EXPECT_TRUE(events.waitFor<BatteryEvent>(mains)) << "UPower without a battery";
  power.stop();
}

// A kiosk's panel: logind's session sets the brightness where it offers
// that, and the bl_power file is the way where it does not.
TEST_F(DbusServices, BacklightThroughTheLogindSessionElseItsBlPowerFile) {
  // A folder with the three files of a kernel backlight device stands in for the real one, and its
  // last path part, panel0, is the device name expected in the calls to logind.
  TempDir sysfs;
  std::string panel = sysfs / "panel0";
  ASSERT_EQ(mkdir(panel.c_str(), 0700), 0);
  writeFile(panel + "/brightness", "120\n");
  writeFile(panel + "/max_brightness", "255\n");
  writeFile(panel + "/bl_power", "0\n");
  Mock logind("logind");
  const std::string session = "/org/freedesktop/login1/session/c1";
  auto sessionCall = [&](const std::string& method, const std::string& args) {
    return mockCall("org.freedesktop.login1", session, method, args);
  };
  whenUp(
      [] {
        return mockCall("org.freedesktop.login1", "/org/freedesktop/login1",
                        "org.freedesktop.DBus.Mock.AddSession", "c1 seat0 1000 kiv true");
      },
      "session/c1");
  // The value is copied because setenv may make the pointer invalid. Afterwards the pointer only
  // tells whether the variable was set at all.
  const char* before = getenv("XDG_SESSION_ID");
  std::string saved = before ? before : "";
  // Points the service at the mocked session. From here to the restoring at the end only EXPECT
  // checks are used: an ASSERT would leave the test early and pass the changed variable on to
  // later tests.
  setenv("XDG_SESSION_ID", "c1", 1);
  auto blPower = [&] { return readFile(panel + "/bl_power"); };
  {
    DbusPower power(thread, panel);
    EXPECT_TRUE(power.backlightSupported());
    power.setBacklight(false);
    // The file is polled, so the test does not depend on the write being finished when
    // setBacklight returns.
    EXPECT_EQ(whenUp(blPower, "4"), "4\n") << "no SetBrightness: the file";
    power.setBacklight(true);
    EXPECT_EQ(whenUp(blPower, "0"), "0\n");
  }
  // Gives the session object the method it lacked until now, taking two strings and an unsigned
  // number. The inner single quotes reach gdbus as empty strings, for no return value and no code
  // to run. The second DbusPower is made after this, so it finds the method there.
  sessionCall("org.freedesktop.DBus.Mock.AddMethod",
              "org.freedesktop.login1.Session SetBrightness ssu \"''\" \"''\"");
  std::string calls;
  {
    DbusPower power(thread, panel);
    EXPECT_TRUE(power.backlightSupported());
    power.setBacklight(false);
    power.setBacklight(true);
    // Waits for the call that switches on, which comes last, so the log then holds both.
    calls =
        whenUp([&] { return sessionCall("org.freedesktop.DBus.Mock.GetMethodCalls", "SetBrightness"); },
               "uint32 120");
  }
  // Off is level 0, and on is the 120 that stood in the brightness file, not the maximum of 255.
  EXPECT_NE(calls.find("[<'backlight'>, <'panel0'>, <uint32 0>]"), std::string::npos) << calls;
  EXPECT_NE(calls.find("[<'backlight'>, <'panel0'>, <uint32 120>]"), std::string::npos)
      << "the level it had";
  EXPECT_EQ(readFile(panel + "/bl_power"), "0\n") << "logind switched it";
  if (before)
    setenv("XDG_SESSION_ID", saved.c_str(), 1);
  else
    unsetenv("XDG_SESSION_ID");
}

TEST_F(DbusServices, RingerProfileFromFeedbackdAndOperatorFromTheModem) {
  Mock mm(Mocks + "/mm_template.py", "{\"OperatorName\": \"Carrier\", \"SignalQuality\": 84}");
  // Started without a template, with a bus name, an object path and an interface only, so the
  // Profile property has to be added by hand before the service reads it.
  Mock feedbackd({"/usr/bin/python3", "-m", "dbusmock", "--session", "org.sigxcpu.Feedback",
                  "/org/sigxcpu/Feedback", "org.sigxcpu.Feedback"});
  auto feedback = [](const std::string& method, const std::string& args) {
    return run(
        "gdbus call --session --dest org.sigxcpu.Feedback --object-path /org/sigxcpu/Feedback "
        "--method " +
        method + " " + args + " 2>&1");
  };
  whenUp(
      [&] {
        return feedback("org.freedesktop.DBus.Mock.AddProperty",
                        "org.sigxcpu.Feedback Profile \"<'full'>\"");
      },
      "()");
  // State 7 is the one the backend table uses for an ended call, so no ringing call is created;
  // the call only shows that the modem's mock answers.
  whenUp([] { return mmCall("AddCall", "'1' 7"); }, "objectpath");
  DbusDeviceStatus status(thread);
  ASSERT_TRUE(status.start(events.post()));
  // First readings come in no fixed order, so this and the next check search all events and
  // consume none.
  EXPECT_TRUE(events.eventually<StatusEvent>([](const StatusEvent& e) {
    return e.message == StatusMessage::Operator && e.text == "Carrier" && e.param == 0;
  }));
  EXPECT_TRUE(events.eventually<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::RingerMode && e.param == 0; }));
  // The profile full was reported as 0 and quiet must now arrive as 1.
  feedback("org.freedesktop.DBus.Properties.Set", "org.sigxcpu.Feedback Profile \"<'quiet'>\"");
  EXPECT_TRUE(events.waitFor<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::RingerMode && e.param == 1; }));
  end(feedbackd.pid);
  feedbackd.pid = -1;
  EXPECT_TRUE(events.waitFor<StatusEvent>([](const StatusEvent& e) {
    return e.message == StatusMessage::RingerMode && e.param == RingerModeNone;
  })) << "feedbackd left: no ringer";
  std::vector<StatusEvent> all = events.all<StatusEvent>();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const StatusEvent& e) {
    return e.message == StatusMessage::SignalStrength && e.param == 84;
  }));
  status.stop();
}

// What a service says is held to what it can mean before it reaches the
// main thread: a long operator name is cut to what the bar can show (whole
// characters), figures out of their range are clamped.
TEST_F(DbusServices, TextsFromServicesAreCutAndFiguresClampedToTheirRanges) {
  // 90000 bytes, far over the limit for a name and still short enough to pass to the mock as one
  // argument on Linux.
  std::string euros;
  for (int i = 0; i < 30000; ++i) euros += "\u20ac";  // three bytes each
  Mock mm(Mocks + "/mm_template.py", "{\"OperatorName\": \"" + euros + "\", \"SignalQuality\": 50}");
  Mock upower("upower");
  // The two dashes end gdbus's options; without them the negative charge further down would be
  // read as one.
  auto display = [](const char* percent) {
    return mockCall("org.freedesktop.UPower", "/org/freedesktop/UPower",
                    "org.freedesktop.DBus.Mock.SetupDisplayDevice",
                    std::string("-- 2 2 ") + percent + " 10.0 60.0 1.0 3600 0 true 'battery' 1");
  };
  whenUp([&] { return display("50.0"); }, "()");
  whenUp([] { return mmCall("AddCall", "'1' 7"); }, "objectpath");
  DbusDeviceStatus status(thread);
  DbusPower power(thread, "");
  ASSERT_TRUE(status.start(events.post()));
  ASSERT_TRUE(power.start(events.post()));
  std::string name;
  EXPECT_TRUE(events.waitFor<StatusEvent>([&](const StatusEvent& e) {
    // waitFor returns only true or false, so the text is carried out through the capture. The
    // matching event is the last one tried, so its text is what remains.
    name = e.text;
    return e.message == StatusMessage::Operator && !e.text.empty();
  }));
  EXPECT_LE(name.size(), 256u);
  // The lower bound keeps a name cut much too short from passing. With three bytes to a character
  // the longest whole name within 256 bytes is 85 characters, or 255 bytes.
  EXPECT_GE(name.size(), 200u);
  EXPECT_EQ(name, euros.substr(0, name.size())) << "cut between characters";
  EXPECT_EQ(name.size() % 3, 0u);

  // Each case a change from the one before: only changes are posted.
  struct Signal {
    const char* quality;
    // Starting from 50, the largest uint32 value becomes 100. The 42 in between is needed: 101
    // also becomes 100, and going from 100 to 100 would post nothing.
    uint32_t posted;
  } signals[] = {{"4294967295", 100}, {"42", 42}, {"101", 100}};
  for (const Signal& c : signals) {
    SCOPED_TRACE(c.quality);
    // SignalQuality is a pair of a number and a flag, so the whole pair is written as one variant.
    mockCall("org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1/Modem/0",
             "org.freedesktop.DBus.Properties.Set",
             std::string("org.freedesktop.ModemManager1.Modem SignalQuality '<(uint32 ") + c.quality +
                 ", true)>'");
    EXPECT_TRUE(events.waitFor<StatusEvent>([&](const StatusEvent& e) {
      return e.message == StatusMessage::SignalStrength && e.param == c.posted;
    }));
  }
  struct Battery {
    const char* percent;
    // A huge charge becomes 100 and a negative one 0, while 47.6 shows rounding to the nearest
    // whole number, 48, where cutting would give 47.
    int posted;
  } batteries[] = {{"1e308", 100}, {"-5.0", 0}, {"47.6", 48}};
  for (const Battery& c : batteries) {
    SCOPED_TRACE(c.percent);
    display(c.percent);
    EXPECT_TRUE(
        events.waitFor<BatteryEvent>([&](const BatteryEvent& e) { return e.percent == c.posted; }));
  }
  power.stop();
  status.stop();
}

// Services that hold every read until told: the start of each watch waits
// for none of them, all their reads are out at once (one after another,
// each waited for, they would never all be), and what they say arrives
// whenever they say it.
TEST_F(DbusServices, ServicesThatAnswerLateHoldNothingUpAndTheirStateArrivesWhenTheyDo) {
  // The vector is spelled out because two strings in bare braces could also be taken as a template
  // and its parameters.
  Mock held(std::vector<std::string>{"/usr/bin/python3", Mocks + "/held_replies.py"});
  auto control = [](const char* method) {
    return run(
        std::string("gdbus call --session --dest org.kiv.Held --object-path / --method org.kiv.Held.") +
        method + " 2>&1");
  };
  whenUp([&] { return control("Count"); }, "uint32");
  DbusDeviceStatus status(thread);
  DbusPower power(thread, "");
  DbusTelephony telephony(thread);
  DbusOrientation sensor(thread);
  // Each start has to return true although no service has answered anything yet.
  ASSERT_TRUE(status.start(events.post()));
  ASSERT_TRUE(power.start(events.post()));
  ASSERT_TRUE(telephony.start(events.post()));
  sensor.detect(events.post());
  // Four status sources, three power reads, the call listing, the sensor.
  constexpr unsigned Reads = 9;
  unsigned waiting = 0;
  // The reply looks like "(uint32 9,)". Skipping the eight characters in front leaves "9,)", and
  // strtoul stops at the comma. The loop polls for up to 15 s and ends as soon as enough reads are
  // waiting.
  for (int i = 0; i < 150 && waiting < Reads; ++i, usleep(100000))
    waiting = static_cast<unsigned>(std::strtoul(control("Count").substr(8).c_str(), nullptr, 10));
  ASSERT_GE(waiting, Reads) << "reads asked one after another";
  // Lets the held replies go; everything expected from here on comes from reads that were already
  // waiting.
  control("Release");
  EXPECT_TRUE(events.eventually<BatteryEvent>(
      [](const BatteryEvent& e) { return e.percent == 64 && e.acStatus == 0; }));
  EXPECT_TRUE(events.eventually<StatusEvent>([](const StatusEvent& e) {
    return e.message == StatusMessage::Operator && e.text == "Late Carrier";
  }));
  EXPECT_TRUE(events.eventually<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::SignalStrength && e.param == 70; }));
  EXPECT_TRUE(events.eventually<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::RingerMode && e.param == 1; }));
  // An ASSERT, since the sensor can only be started once detection has found one.
  ASSERT_TRUE(
      events.eventually<SensorPresenceEvent>([](const SensorPresenceEvent& e) { return e.present; }));
  ASSERT_TRUE(sensor.start(events.post()));
  EXPECT_TRUE(
      events.eventually<OrientationEvent>([](const OrientationEvent& e) { return e.code == 0; }));
  sensor.stop();
  telephony.stop();
  power.stop();
  status.stop();
}

// NetworkManager's and BlueZ's stock mocks, changed step by step: each
// change becomes the one status message it moves.
TEST_F(DbusServices, WifiDataRadioAndBluetoothFromNetworkManagerAndBluez) {
  Mock network("networkmanager", "{\"WwanEnabled\": true, \"WirelessEnabled\": true}");
  Mock bluez("bluez5");
  auto nm = [](const std::string& method, const std::string& args) {
    return mockCall("org.freedesktop.NetworkManager", "/org/freedesktop",
                    "org.freedesktop.DBus.Mock." + method, args);
  };
  auto bt = [](const std::string& path, const std::string& method, const std::string& args) {
    return mockCall("org.bluez", path, method, args);
  };
  whenUp([&] { return nm("SetConnectivity", "4"); }, "()");
  whenUp([&] { return bt("/", "org.bluez.Mock.AddAdapter", "hci0 kiv"); }, "hci0");
  DbusDeviceStatus status(thread);
  ASSERT_TRUE(status.start(events.post()));
  // Reads forward from the last match, so each step below has to bring its own event after that of
  // the step before.
  auto seen = [&](StatusMessage message, uint32_t param) {
    return events.waitFor<StatusEvent>(
        [&](const StatusEvent& e) { return e.message == message && e.param == param; });
  };
  // Wi-Fi switched on, but no Wi-Fi device: nothing to show.
  for (auto [message, param] : {std::pair{StatusMessage::WifiState, 0u},
                                {StatusMessage::ConnectionCount, 1u},
                                {StatusMessage::BluetoothState, 1u}})
    EXPECT_TRUE(events.eventually<StatusEvent>(
        [&](const StatusEvent& e) { return e.message == message && e.param == param; }));
  // A snapshot of the first readings, taken before any step changes the mobile radio and with it
  // the Operator message.
  std::vector<StatusEvent> first = events.all<StatusEvent>();
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const StatusEvent& e) {
    return e.message == StatusMessage::Operator && e.param == OperatorNoModem;
  })) << "no modem, the mobile radio enabled: not off, and no service to miss";
  const std::string manager = "'/org/freedesktop/NetworkManager' 'org.freedesktop.NetworkManager' ";
  const std::string transport = "/org/bluez/hci0/dev_00_11_22_33_44_55/fd0";
  struct Step {
    const char* name;
    std::function<std::string()> change;
    StatusMessage message;
    uint32_t param;
  };
  // The order counts, since each step builds on the state the earlier ones left: Wi-Fi can only go
  // off visibly once a device is there, and data must go down before it can come up again.
  for (const Step& step : std::vector<Step>{
           {"a Wi-Fi device comes", [&] { return nm("AddWiFiDevice", "wifi0 wlan0 100"); },
            StatusMessage::WifiState, 2},
           {"Wi-Fi off", [&] { return nm("SetProperty", manager + "WirelessEnabled '<false>'"); },
            StatusMessage::WifiState, 0},
           {"data down", [&] { return nm("SetGlobalConnectionState", "20"); },
            StatusMessage::ConnectionCount, 0},
           {"data up", [&] { return nm("SetGlobalConnectionState", "70"); },
            StatusMessage::ConnectionCount, 1},
           {"mobile radio off", [&] { return nm("SetProperty", manager + "WwanEnabled '<false>'"); },
            StatusMessage::Operator, 0x10},
           {"an idle transport, then active",
            [&] {
              // The transport is put on the bus idle, then announced by an InterfacesAdded signal
              // sent by hand, and only then made active. Only the last change should be reported
              // as audio.
              bt("/", "org.freedesktop.DBus.Mock.AddObject",
                 "'" + transport + "' org.bluez.MediaTransport1 \"{'State': <'idle'>}\" '@a(ssss) []'");
              bt("/", "org.freedesktop.DBus.Mock.EmitSignal",
                 "org.freedesktop.DBus.ObjectManager InterfacesAdded 'oa{sa{sv}}' \"[<objectpath '" +
                     transport + "'>, <{'org.bluez.MediaTransport1': {'State': <'idle'>}}>]\"");
              return bt(transport, "org.freedesktop.DBus.Properties.Set",
                        "org.bluez.MediaTransport1 State \"<'active'>\"");
            },
            StatusMessage::BluetoothProfile, 1},
           {"the transport goes",
            [&] {
              return bt(transport, "org.freedesktop.DBus.Properties.Set",
                        "org.bluez.MediaTransport1 State \"<'idle'>\"");
            },
            StatusMessage::BluetoothProfile, 0},
           {"Bluetooth off",
            [&] {
              return bt("/org/bluez/hci0", "org.freedesktop.DBus.Properties.Set",
                        "org.bluez.Adapter1 Powered '<false>'");
            },
            StatusMessage::BluetoothState, 0},
       }) {
    // The reply of the change is shown on failure, so a call the mock refused can be told from an
    // event that never came.
    std::string reply = step.change();
    EXPECT_TRUE(seen(step.message, step.param)) << step.name << ": " << reply;
  }
  std::vector<StatusEvent> all = events.all<StatusEvent>();
  // Exactly one message with a nonzero profile may exist, the one for the active state; a second
  // would mean that the idle transport had counted too.
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const StatusEvent& e) {
                            return e.message == StatusMessage::BluetoothProfile && e.param;
                          }),
            1)
      << "an idle transport is no audio";
  status.stop();
}

// A machine with a system bus but none of the phone's services: the bar
// still gets its first reading, with no modem to miss.
TEST_F(DbusServices, NoStatusServicesMeanNoModem) {
  DbusDeviceStatus status(thread);
  // Starting succeeds even though no service is there to ask.
  ASSERT_TRUE(status.start(events.post()));
  EXPECT_TRUE(events.eventually<StatusEvent>([](const StatusEvent& e) {
    return e.message == StatusMessage::Operator && e.param == OperatorNoModem;
  }));
  status.stop();
}

// iio-sensor-proxy: only a claimer hears the changes; a restarted service
// forgets its claimers, so it is claimed again.
TEST_F(DbusServices, SensorProxyOrientationIsClaimedAndClaimedAgainAfterARestart) {
  const std::string Sensor = "net.hadess.SensorProxy", Path = "/net/hadess/SensorProxy";
  const std::string Parameters =
      "{\"has_accelerometer\": true, \"accelerometer_orientation\": \"normal\"}";
  // Turns the mocked device. The reply is not checked; the event that should follow is.
  auto turn = [&](const char* to) {
    return mockCall(Sensor, Path, "org.freedesktop.DBus.Mock.SetInternalProperty",
                    Sensor + " AccelerometerOrientation \"<'" + to + "'>\"");
  };
  // Lists the clients that have claimed the accelerometer. Each entry prints as a quoted name and
  // a colon, so the text "':" appears only when there is at least one.
  auto owners = [&] {
    return mockCall(Sensor, Path, "org.freedesktop.DBus.Mock.GetInternalProperty",
                    "AccelerometerOwners");
  };
  auto isCode = [](int code) { return [code](const OrientationEvent& e) { return e.code == code; }; };
  // Lives outside the block below, so the same object goes through the loss and the return of the
  // service.
  DbusOrientation sensor(thread);
  {
    Mock proxy("iio-sensors-proxy", Parameters);
    whenUp(owners, "(");
    sensor.detect(events.post());
    EXPECT_TRUE(
        events.waitFor<SensorPresenceEvent>([](const SensorPresenceEvent& e) { return e.present; }));
    // Detection comes first, and its answer is awaited, because start depends on a sensor having
    // been found.
    ASSERT_TRUE(sensor.start(events.post()));
    // The codes expected here are 2 for normal, 0 for left-up, 3 for bottom-up and, after the
    // restart, 1 for right-up.
    ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(2)));
    EXPECT_NE(whenUp(owners, "':").find("':"), std::string::npos) << "claimed";
    turn("left-up");
    ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(0)));
    // An undefined position should post no code of its own. It is not waited for; the check near
    // the end that no code is negative covers it.
    turn("undefined");
    turn("bottom-up");
    ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(3)));
    // The getter has to agree with the last event posted.
    EXPECT_EQ(sensor.orientation(), 3);
  }
  ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(NoOrientation))) << "the service went: no reading";
  Mock proxy("iio-sensors-proxy", Parameters);
  // Neither detect nor start is called again: the new reading and the new claim must come from the
  // service's return alone.
  ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(2))) << "read again when it is back";
  EXPECT_NE(whenUp(owners, "':").find("':"), std::string::npos) << "claimed again";
  turn("right-up");
  ASSERT_TRUE(events.waitFor<OrientationEvent>(isCode(1)));
  std::vector<OrientationEvent> all = events.all<OrientationEvent>();
  EXPECT_TRUE(
      std::none_of(all.begin(), all.end(), [](const OrientationEvent& e) { return e.code < 0; }));
  // True for a sensor that was running; the next test expects false where none was started.
  EXPECT_TRUE(sensor.stop());
  // Polls until no claimer is left, turning the absence into a word that whenUp can look for.
  EXPECT_EQ(whenUp(
                [&] {
                  std::string r = owners();
                  return r.find("':") == std::string::npos ? "released" : r;
                },
                "released"),
            "released");
}

TEST_F(DbusServices, NoSensorProxyMeansNoSensor) {
  DbusOrientation sensor(thread);
  sensor.detect(events.post());
  EXPECT_TRUE(
      events.waitFor<SensorPresenceEvent>([](const SensorPresenceEvent& e) { return !e.present; }));
  // Without a sensor start refuses, so there is nothing to stop and stop returns false as well.
  EXPECT_FALSE(sensor.start(events.post()));
  EXPECT_FALSE(sensor.stop());
}

}  // namespace
}  // namespace kiv::test
