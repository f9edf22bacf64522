// The D-Bus services against python-dbusmock mocks on a private bus that
// stands in for both the system and the session bus. The mocks are driven
// with gdbus; every wait is for an event, up to a generous limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "platform/linux/dbus_device_status.h"
#include "platform/linux/dbus_power.h"
#include "platform/linux/dbus_telephony.h"
#include "support/temp_dir.h"

extern char** environ;

namespace kiv::test {
namespace {

const std::string Mocks = std::string(KIV_SOURCE_DIR) + "/tests/platform/mocks";

// out -1: the child's output goes nowhere.
pid_t spawn(std::vector<std::string> args, int out = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void end(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// One private bus for the whole program: GIO keeps its bus connections.
class PrivateBus : public ::testing::Environment {
 public:
  void SetUp() override {
    int fds[2];
    if (pipe(fds) != 0) return;
    daemon_ = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, fds[1]);
    close(fds[1]);
    char buffer[512];
    ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (n <= 0) return;
    std::string address(buffer, n);
    address.erase(address.find_last_not_of("\n") + 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ready = true;
  }
  void TearDown() override { end(daemon_); }
  static inline bool ready = false;

 private:
  pid_t daemon_ = -1;
};

const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// What the services posted, waited for.
class Recorder {
 public:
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
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(15), [&] {
      for (; seen_ < events_.size(); ++seen_)
        if (const T* e = std::get_if<T>(&events_[seen_]); e && test(*e)) return ++seen_, true;
      return false;
    });
  }
  template <class T>
  std::vector<T> all() {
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
  size_t seen_ = 0;
};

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
  pid_t pid;
  Mock(const std::string& templ, const std::string& parameters = "{}") {
    pid = spawn({"/usr/bin/python3", "-m", "dbusmock", "--template", templ, "-p", parameters});
  }
  explicit Mock(std::vector<std::string> args) : pid(spawn(std::move(args))) {}
  ~Mock() { end(pid); }
};

std::string mockCall(const std::string& dest, const std::string& path, const std::string& method,
                     const std::string& args = "") {
  return run("gdbus call --system --dest " + dest + " --object-path " + path + " --method " + method + " " + args +
             " 2>&1");
}

std::string mmCall(const std::string& method, const std::string& args = "") {
  return mockCall("org.freedesktop.ModemManager1", "/org/freedesktop/ModemManager1",
                  "org.freedesktop.DBus.Mock." + method, args);
}

// Asks until the mock is on the bus and answers; gives its reply.
std::string whenUp(const std::function<std::string()>& ask, const char* expect) {
  std::string reply;
  for (int i = 0; i < 150; ++i, usleep(100000))
    if ((reply = ask()).find(expect) != std::string::npos) break;
  return reply;
}

std::string callPath(const std::string& reply) {  // "(objectpath '/x',)\n"
  size_t a = reply.find('\''), b = reply.rfind('\'');
  return a == std::string::npos ? std::string() : reply.substr(a + 1, b - a - 1);
}

class DbusServices : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PrivateBus::ready) GTEST_SKIP() << "no dbus-daemon";
  }
  Recorder events;
  DbusThread thread;
};

bool isCall(const CallEvent& e, uint32_t id, CallState state) { return e.call == id && e.state == state; }

TEST_F(DbusServices, ModemManagerCallsBecomeCallEventsAndALateStartIsPickedUp) {
  DbusTelephony telephony(thread);
  ASSERT_TRUE(telephony.start(events.post()));
  ASSERT_TRUE(events.waitFor<ServiceNoticeEvent>(
      [](const ServiceNoticeEvent& e) { return e.text == "org.freedesktop.ModemManager1 is not available"; }));
  Mock mm(Mocks + "/mm_template.py");
  std::string call = callPath(whenUp([] { return mmCall("AddCall", "'5550000' 3"); }, "objectpath"));
  ASSERT_FALSE(call.empty());
  ASSERT_TRUE(events.waitFor<CallEvent>([](const CallEvent& e) { return e.state == CallState::Offering; }));
  uint32_t id = events.all<CallEvent>().back().call;
  mmCall("SetCallState", "'" + call + "' 4 3");
  ASSERT_TRUE(events.waitFor<CallEvent>([&](const CallEvent& e) { return isCall(e, id, CallState::Connected); }));
  mmCall("SetCallState", "'" + call + "' 7 4");
  ASSERT_TRUE(events.waitFor<CallEvent>([&](const CallEvent& e) { return isCall(e, id, CallState::Disconnected); }));
  mmCall("RemoveCall", "'" + call + "'");
  // An outgoing call moves through dialling and ringing out: one Dialing.
  std::string out = callPath(mmCall("AddCall", "'5551111' 1"));
  mmCall("SetCallState", "'" + out + "' 2 0");
  mmCall("SetCallState", "'" + out + "' 4 3");
  ASSERT_TRUE(events.waitFor<CallEvent>([&](const CallEvent& e) { return e.call != id && e.state == CallState::Connected; }));
  // The modem goes: its call ends with it.
  mmCall("RemoveModem");
  ASSERT_TRUE(events.waitFor<CallEvent>([&](const CallEvent& e) { return e.call != id && e.state == CallState::Disconnected; }));
  std::vector<CallEvent> all = events.all<CallEvent>();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const CallEvent& e) { return e.state == CallState::Dialing; }), 1);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const CallEvent& e) { return e.voice; }));
  telephony.stop();
}

TEST_F(DbusServices, BatteryFromUPowerAndTheSleepInhibitorAsAHeldDescriptor) {
  Mock upower("upower", "{\"OnBattery\": true}");
  Mock logind("logind");
  auto inhibitors = [] {
    return mockCall("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager.ListInhibitors");
  };
  whenUp(inhibitors, "(");
  std::string setup = whenUp([] {
    return mockCall("org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.DBus.Mock.SetupDisplayDevice",
                    "2 2 15.0 10.0 60.0 1.0 3600 0 true 'battery' 1");
  }, "()");
  DbusPower power(thread, "");
  ASSERT_TRUE(power.start(events.post()));
  EXPECT_TRUE(events.waitFor<BatteryEvent>([](const BatteryEvent& e) { return e.percent == 15 && e.acStatus == 0; }))
      << setup;
  EXPECT_FALSE(power.backlightSupported()) << "no backlight named";
  power.holdSleepInhibitor(true);
  EXPECT_NE(whenUp(inhibitors, "KIV").find("'sleep', 'KIV'"), std::string::npos);
  power.holdSleepInhibitor(false);
  EXPECT_EQ(whenUp([&] { std::string r = inhibitors(); return r.find("KIV") == std::string::npos ? "gone" : r; }, "gone"),
            "gone");
  mockCall("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Properties.Set",
           "org.freedesktop.login1.Manager IdleHint '<true>'");
  EXPECT_TRUE(events.waitFor<PowerStateEvent>([](const PowerStateEvent& e) { return e.state == PowerState::Idle; }));
  power.stop();
}

TEST_F(DbusServices, RingerProfileFromFeedbackdAndOperatorFromTheModem) {
  Mock mm(Mocks + "/mm_template.py", "{\"OperatorName\": \"Carrier\", \"SignalQuality\": 84}");
  Mock feedbackd({"/usr/bin/python3", "-m", "dbusmock", "--session", "org.sigxcpu.Feedback", "/org/sigxcpu/Feedback",
                  "org.sigxcpu.Feedback"});
  auto feedback = [](const std::string& method, const std::string& args) {
    return run("gdbus call --session --dest org.sigxcpu.Feedback --object-path /org/sigxcpu/Feedback --method " +
               method + " " + args + " 2>&1");
  };
  whenUp([&] { return feedback("org.freedesktop.DBus.Mock.AddProperty", "org.sigxcpu.Feedback Profile \"<'full'>\""); },
         "()");
  whenUp([] { return mmCall("AddCall", "'1' 7"); }, "objectpath");
  DbusDeviceStatus status(thread);
  ASSERT_TRUE(status.start(events.post()));
  EXPECT_TRUE(events.waitFor<StatusEvent>([](const StatusEvent& e) {
    return e.message == StatusMessage::Operator && e.text == "Carrier" && e.param == 0;
  }));
  EXPECT_TRUE(events.waitFor<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::RingerMode && e.param == 2; }));
  feedback("org.freedesktop.DBus.Properties.Set", "org.sigxcpu.Feedback Profile \"<'quiet'>\"");
  EXPECT_TRUE(events.waitFor<StatusEvent>(
      [](const StatusEvent& e) { return e.message == StatusMessage::RingerMode && e.param == 1; }));
  std::vector<StatusEvent> all = events.all<StatusEvent>();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const StatusEvent& e) {
    return e.message == StatusMessage::SignalStrength && e.param == 84;
  }));
  status.stop();
}

}  // namespace
}  // namespace kiv::test
