// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "app/user_folders.h"
#include "platform/headless/headless_loop.h"
#include "platform/linux/unix_instance_channel.h"
#include "support/temp_dir.h"

using kiv::Command;
using kiv::CommandEvent;
using kiv::commandEvent;
using kiv::controlCommandAnswer;
using kiv::controlFolder;
using kiv::Event;
using kiv::HeadlessClock;
using kiv::HeadlessMessageLoop;
using kiv::RaiseEvent;
using kiv::sendControlCommand;
using kiv::UnixInstanceChannel;

// A folder of its own, and a loop that keeps what the channel posts.
class InstanceChannel : public ::testing::Test {
 protected:
  InstanceChannel() {
    loop.setHandler([this](const Event& e) { got.push_back(e); });
  }
  kiv::test::TempDir dir;
  // Declared before the loop, which is built from it and is therefore destroyed first.
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  std::vector<Event> got;
};

TEST_F(InstanceChannel, SecondStartFindsTheFirstAndForwardsCommands) {
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  UnixInstanceChannel second(loop.offerer(), dir / "kiv");
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(second.send("raise"));
  EXPECT_TRUE(second.send("volume=55"));
  EXPECT_FALSE(second.send("volume=101"));
  EXPECT_FALSE(second.send("rm -rf"));
  loop.drain();
  EXPECT_EQ(got, (std::vector<Event>{RaiseEvent{}, CommandEvent{Command::SetVolume, 55}}));

  // Whether the state line last published was read: what was measured
  // "since the last read" starts anew only once a reader saw it.
  first.publishState({"{\"a\":1}", 0, std::nullopt});
  EXPECT_FALSE(first.publishedStateRead());
  std::string json;
  EXPECT_TRUE(kiv::queryControlState(dir / "kiv", json));
  EXPECT_THAT(json, testing::MatchesRegex(R"(\{"stateAgeMs":[0-9]+,"longestFrameGapMs":0,"a":1\})"));
  EXPECT_TRUE(first.publishedStateRead());
  first.publishState({"{\"a\":2}", 0, std::nullopt});
  EXPECT_FALSE(first.publishedStateRead());

  first.release();
  EXPECT_FALSE(second.send("next"));  // nobody listens any more
  EXPECT_TRUE(second.claim());        // and the next start becomes the instance
}

TEST_F(InstanceChannel, CommandTable) {
  struct Case {
    const char* line;
    Command id;
  } cases[] = {{"play-pause", Command::PlayPause},
               {"next", Command::Next},
               {"previous", Command::Previous},
               {"volume=0", Command::SetVolume},
               {"save-volume", Command::SaveVolume}};
  for (const Case& c : cases)
    EXPECT_EQ(commandEvent(c.line), std::optional<Event>(CommandEvent{c.id, 0})) << c.line;
  EXPECT_FALSE(commandEvent("volume="));
  EXPECT_FALSE(commandEvent("volume=5x"));
  EXPECT_FALSE(commandEvent(std::string("volume=55\0~", 11)));  // junk behind a NUL is junk too
}

TEST_F(InstanceChannel, OpenTakesOnlyAnAbsolutePathWithoutControlCharactersOfBoundedLength) {
  EXPECT_EQ(commandEvent("open /music/A b/1.mp3"),
            std::optional<Event>(kiv::OpenPathEvent{"/music/A b/1.mp3"}));
  const std::string longest = "/" + std::string(kiv::MaxOpenPathBytes - 1, 'a');
  EXPECT_EQ(commandEvent("open " + longest), std::optional<Event>(kiv::OpenPathEvent{longest}));
  for (const std::string& bad :
       {std::string("open "), std::string("open music/1.mp3"), std::string("open /a\nb"),
        std::string("open /a\x7f"), std::string("open /a\tb"), "open " + longest + "a",
        std::string("open"), std::string("opening /a")})
    EXPECT_FALSE(commandEvent(bad)) << bad;
}

namespace {

constexpr uid_t Nobody = 65534;

// Giving a folder away with chown and switching to another user id both need root.
bool canPlayAnotherUser() { return geteuid() == 0; }

// Another local user (nobody) listening on a socket at path: it answers "ok"
// to anything and hands what it was sent back through a pipe. With
// bindFirst the socket is bound before the user is dropped, so it can lie in
// a folder of ours while the listener is theirs.
class ForeignListener {
 public:
  ForeignListener(const std::string& path, bool bindFirst) {
    int ready[2], got[2];
    if (::pipe(ready) != 0 || ::pipe(got) != 0) return;
    pid_ = ::fork();
    // The child leaves only through _exit, so it never runs the test program's own cleanup or the
    // remaining tests.
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(got[0]);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
      int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
      auto bound = [&] { return ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0; };
      if (bindFirst && !bound()) _exit(1);
      // The order matters: groups go first and the user id last, because once the user is dropped
      // the process may no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setresgid(Nobody, Nobody, Nobody) != 0 ||
          ::setresuid(Nobody, Nobody, Nobody) != 0)
        _exit(1);
      // Connecting needs write permission on the socket file, which the umask may have removed
      // from the mode given by bind.
      if (!bindFirst && (!bound() || ::chmod(path.c_str(), 0777) != 0)) _exit(1);
      // Written only after listen, so a parent that has read this byte can connect without a race.
      if (::listen(fd, 4) != 0 || ::write(ready[1], "r", 1) != 1) _exit(1);
      for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ::close(c)) {
        char buf[256];
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        // Passed on before the answer goes out. This order is what lets received() find the data
        // as soon as a sender has its ok.
        if (n > 0 && ::write(got[1], buf, size_t(n)) != n) _exit(1);
        ::send(c, "ok", 2, MSG_NOSIGNAL);
      }
      _exit(0);
    }
    ::close(ready[1]);
    ::close(got[1]);
    pollfd p{ready[0], POLLIN, 0};
    char r;
    // The parent closed its write end, so a child that exits early makes poll return and read give
    // 0, and ready_ stays false. The ten seconds only bound a child that hangs.
    ready_ = ::poll(&p, 1, 10000) == 1 && ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    got_ = got[0];
  }
  ~ForeignListener() {
    // pid_ stays -1 if no child was started, and kill with -1 would signal every process it may
    // reach. The child loops on accept, so it has to be killed, then reaped.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (got_ >= 0) ::close(got_);
  }
  bool ready() const { return ready_; }
  // What reached it so far: a sender that got "ok" was read before.
  std::string received() {
    std::string out;
    char buf[256];
    // The zero timeout ends the loop on an empty pipe instead of blocking. A closed pipe also
    // counts as ready, so the check for n <= 0 is needed to stop there.
    for (pollfd p{got_, POLLIN, 0}; ::poll(&p, 1, 0) == 1;) {
      ssize_t n = ::read(got_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, size_t(n));
    }
    return out;
  }

 private:
  pid_t pid_ = -1;
  int got_ = -1;
  bool ready_ = false;
};

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool connectSocket(int fd, const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  return ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

// With SOCK_NONBLOCK in flags it does not wait for room in the backlog.
int connectTo(const std::string& path, int flags = 0) {
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0);
  if (fd >= 0 && !connectSocket(fd, path)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The instance's answer to one command.
std::string answerTo(const std::string& folder, const std::string& command) {
  int fd = connectTo(folder + "/control");
  char answer[64] = {};
  pollfd p{fd, POLLIN, 0};
  if (fd < 0 || ::send(fd, command.data(), command.size(), MSG_NOSIGNAL) < 0 ||
      ::poll(&p, 1, 10000) != 1 || ::recv(fd, answer, sizeof answer - 1, 0) < 0)
    answer[0] = '\0';
  if (fd >= 0) ::close(fd);
  return answer;
}

std::set<pid_t> ourThreads() {
  std::set<pid_t> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(pid_t(std::stol(entry.path().filename().string())));
  return ids;
}

std::chrono::milliseconds threadCpuTime(pid_t tid) {
  std::string stat = kiv::test::readFile("/proc/self/task/" + std::to_string(tid) + "/stat");
  // After the name in brackets: state is field 3, utime and stime 14 and 15.
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string skip;
  for (int field = 3; field < 14; ++field) fields >> skip;
  long long user = 0, system = 0;
  fields >> user >> system;
  return std::chrono::milliseconds((user + system) * 1000 / ::sysconf(_SC_CLK_TCK));
}

// The process may open no further descriptor: its limit lowered to at most
// limit and every descriptor below it taken. All given back at the end.
class OutOfDescriptors {
 public:
  explicit OutOfDescriptors(rlim_t limit) {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    rlimit low = old_;
    low.rlim_cur = std::min(old_.rlim_cur, limit);
    int anchor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::setrlimit(RLIMIT_NOFILE, &low);
    if (anchor >= 0) taken_.push_back(anchor);
    for (int fd; anchor >= 0 && (fd = ::fcntl(anchor, F_DUPFD_CLOEXEC, 0)) >= 0;) taken_.push_back(fd);
    int more = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    exhausted_ = more < 0 && errno == EMFILE;
    if (more >= 0) taken_.push_back(more);
  }
  ~OutOfDescriptors() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old_);
  }
  OutOfDescriptors(const OutOfDescriptors&) = delete;
  OutOfDescriptors& operator=(const OutOfDescriptors&) = delete;
  bool exhausted() const { return exhausted_; }

 private:
  rlimit old_{};
  std::vector<int> taken_;
  bool exhausted_ = false;
};

}  // namespace

TEST_F(InstanceChannel, AFolderAnotherUserMadeFirstIsPassedOver) {
  if (!canPlayAnotherUser()) GTEST_SKIP() << "playing another user needs root";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  std::string theirs = dir / "run/kiv";
  ASSERT_TRUE(std::filesystem::create_directories(theirs));
  ASSERT_EQ(::chown(theirs.c_str(), Nobody, Nobody), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
  ForeignListener them(theirs + "/control", false);
  ASSERT_TRUE(them.ready());

  EXPECT_FALSE(sendControlCommand(theirs, "next"));
  EXPECT_EQ(them.received(), "");

  // The instance and its second start meet in a folder of our own instead.
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run"), cache("XDG_CACHE_HOME", dir / "cache");
  std::string ours = controlFolder();
  EXPECT_EQ(ours, dir / "cache/kiv/run");
  UnixInstanceChannel first(loop.offerer(), ours);
  ASSERT_TRUE(first.claim());
  UnixInstanceChannel second(loop.offerer(), ours);
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(second.send("raise"));
}

TEST_F(InstanceChannel, ASenderSpeaksOnlyToAnInstanceOfItsOwnUser) {
  if (!canPlayAnotherUser()) GTEST_SKIP() << "playing another user needs root";
  std::string folder = dir / "kiv";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  // Bound while still root, so both folder and socket file are ours and only the listening process
  // is foreign. The owner of the path cannot settle the matter here.
  ForeignListener them(folder + "/control", true);
  ASSERT_TRUE(them.ready());
  EXPECT_FALSE(sendControlCommand(folder, "next"));
  EXPECT_EQ(them.received(), "");
}

TEST_F(InstanceChannel, SilentClientsHoldUpNoCommand) {
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  std::vector<int> silent;
  for (int i = 0; i < 3; ++i) silent.push_back(connectTo(dir / "kiv/control"));
  for (int fd : silent) ASSERT_GE(fd, 0);

  UnixInstanceChannel second(loop.offerer(), dir / "kiv");
  EXPECT_TRUE(second.send("next"));
  // Answered while the silent ones, ahead of it, are still connected.
  for (int fd : silent) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
  }
  loop.drain();
  EXPECT_EQ(got, (std::vector<Event>{CommandEvent{Command::Next}}));
  // Each silent client is let go in the end.
  for (int fd : silent) {
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 10000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    ::close(fd);
  }
}

// Open names a song or a folder that is there (a pipe under a song's name is
// a song that will not play), or changes nothing. The
// longest path arrives whole and is looked at; one byte more is refused, not cut.
// A command the instance cannot take while too many wait is answered so,
// and the sender is told it was not taken, not that nothing runs.
TEST_F(InstanceChannel, ACommandRefusedWhileTooManyWaitIsAnsweredBusy) {
  UnixInstanceChannel first([](kiv::Event) { return false; }, dir / "kiv");
  ASSERT_TRUE(first.claim());
  EXPECT_EQ(controlCommandAnswer(dir / "kiv", "next"), "busy");
  EXPECT_FALSE(sendControlCommand(dir / "kiv", "next"));
  EXPECT_EQ(controlCommandAnswer(dir / "nobody-here", "next"), "");
}

TEST_F(InstanceChannel, OpenAnswersWhetherThePathIsASong) {
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  const std::string music = dir / "music";
  std::filesystem::create_directories(music + "/A");
  for (const char* name : {"/A/1.mp3", "/notes.txt"}) std::ofstream(music + name) << "x";
  ASSERT_EQ(::mkfifo((music + "/pipe.mp3").c_str(), 0600), 0);
  const std::string longest = "/" + std::string(kiv::MaxOpenPathBytes - 1, 'a');
  struct Case {
    std::string path;
    const char* answer;
  } cases[] = {
      {music + "/A/1.mp3", "ok"},         {music + "/A", "ok"},
      {music + "/A/2.mp3", "not a song"}, {music + "/notes.txt", "not a song"},
      {music + "/pipe.mp3", "ok"},        {longest, "not a song"},
      {longest + "a", "unknown"},         {longest + std::string(5000, 'a'), "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answerTo(dir / "kiv", "open " + c.path), c.answer) << c.path.substr(0, 80);
    loop.drain();
  }
  EXPECT_EQ(got,
            (std::vector<Event>{kiv::OpenPathEvent{music + "/A/1.mp3"}, kiv::OpenPathEvent{music + "/A"},
                                kiv::OpenPathEvent{music + "/pipe.mp3"}}));
}

TEST_F(InstanceChannel, ABurstOfClientsLosesNoneThatSpeaks) {
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  // All connect before any speaks, without waiting: more than the instance
  // keeps waiting at once, so it must not drop the early ones for the late,
  // and the rest find room in its backlog.
  std::vector<int> clients;
  for (int i = 0; i < 40; ++i) clients.push_back(connectTo(dir / "kiv/control", SOCK_NONBLOCK));
  int ok = 0;
  for (int fd : clients) ::send(fd, "next", 4, MSG_NOSIGNAL);
  for (int fd : clients) {
    char answer[16] = {};
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) == 1 && ::recv(fd, answer, sizeof answer - 1, 0) == 2 &&
        std::string(answer) == "ok")
      ++ok;
    ::close(fd);
  }
  EXPECT_EQ(ok, 40);
  loop.drain();
  // Each press counted, the ones that waited together as one move.
  intptr_t presses = 0;
  for (const Event& e : got) presses += std::max<intptr_t>(std::get<CommandEvent>(e).param, 1);
  EXPECT_EQ(presses, 40);

  // Clients that stay silent beyond that number are dropped in turn, the
  // oldest first, so a command still gets through.
  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) silent.push_back(connectTo(dir / "kiv/control"));
  for (int fd : silent) ASSERT_GE(fd, 0);
  EXPECT_TRUE(sendControlCommand(dir / "kiv", "previous"));
  for (int fd : silent) ::close(fd);
  loop.drain();
  EXPECT_EQ(got.back(), Event(CommandEvent{Command::Previous}));
}

// With no descriptor to spare the instance rests rather than spins, the
// client it holds still has its turn, and once descriptors are back the
// clients that waited meanwhile are served.
TEST_F(InstanceChannel, OutOfDescriptorsItRestsAndThenServesTheClientsThatWaited) {
  using std::chrono::steady_clock;
  struct Case {
    const char* what;
    rlim_t limit;
  } cases[] = {{"no descriptor for a newcomer", 256}, {"fewer allowed than the instance watches", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<pid_t> before = ourThreads();
    UnixInstanceChannel first(loop.offerer(), dir / "kiv");
    ASSERT_TRUE(first.claim());
    std::vector<pid_t> started;
    for (pid_t tid : ourThreads())
      if (!before.count(tid)) started.push_back(tid);
    ASSERT_EQ(started.size(), 1u);
    // Its deadline, a second on, ends the episode; the command behind it
    // shows it was taken in.
    int silent = connectTo(dir / "kiv/control");
    ASSERT_GE(silent, 0);
    ASSERT_TRUE(sendControlCommand(dir / "kiv", "raise"));
    int late = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(late, 0);

    steady_clock::time_point start = steady_clock::now();
    std::chrono::milliseconds cpuBefore = threadCpuTime(started[0]);
    {
      OutOfDescriptors out(c.limit);
      ASSERT_TRUE(out.exhausted());
      ASSERT_TRUE(connectSocket(late, dir / "kiv/control"));
      ASSERT_EQ(::send(late, "next", 4, MSG_NOSIGNAL), 4);
      pollfd p{silent, POLLIN, 0};
      ASSERT_EQ(::poll(&p, 1, 10000), 1);
      EXPECT_TRUE(p.revents & POLLHUP);
    }
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - start);
    std::chrono::milliseconds cpu = threadCpuTime(started[0]) - cpuBefore;
    EXPECT_LT(cpu * 5, wall) << "the instance used " << cpu.count() << " ms CPU in " << wall.count()
                             << " ms";

    char answer[16] = {};
    pollfd p{late, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 10000), 1);
    EXPECT_EQ(::recv(late, answer, sizeof answer - 1, MSG_DONTWAIT), 2);
    EXPECT_STREQ(answer, "ok");
    EXPECT_TRUE(sendControlCommand(dir / "kiv", "previous"));
    ::close(silent);
    ::close(late);
  }
  // Said once each time, however long it lasted. Below the watched count
  // either the accept or the poll may fail first: the reason is either's.
  loop.drain();
  const std::string said = "the control socket takes no command for now: ";
  std::vector<std::string> reasons;
  std::vector<Event> rest;
  for (const Event& e : got) {
    if (const auto* notice = std::get_if<kiv::ServiceNoticeEvent>(&e);
        notice && notice->text.starts_with(said))
      reasons.push_back(notice->text.substr(said.size()));
    else
      rest.push_back(e);
  }
  std::vector<Event> each = {RaiseEvent{}, CommandEvent{Command::Next}, CommandEvent{Command::Previous}};
  std::vector<Event> twice = each;
  twice.insert(twice.end(), each.begin(), each.end());
  EXPECT_EQ(rest, twice);
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_EQ(reasons[0], std::strerror(EMFILE));
  EXPECT_THAT(reasons[1],
              testing::AnyOf(std::string(std::strerror(EMFILE)), std::string(std::strerror(EINVAL))));
}

// The reader adds what the main thread cannot say while it hangs: how long
// ago it published, and the frame it has not drawn since.
TEST_F(InstanceChannel, TheStateLineCountsTheTimeSinceItWasPublished) {
  struct Case {
    const char* json;
    uint64_t longest;
    std::optional<uint64_t> open;
    uint64_t age;
    const char* line;
  } cases[] = {
      {"{\"a\":1}", 20, std::nullopt, 500,
       R"({"stateAgeMs":500,"longestFrameGapMs":20,"a":1})"},  // no frame due
      {"{\"a\":1}", 20, 10, 500, R"({"stateAgeMs":500,"longestFrameGapMs":510,"a":1})"},
      {"{\"a\":1}", 900, 10, 5, R"({"stateAgeMs":5,"longestFrameGapMs":900,"a":1})"},
      {"{}", 0, std::nullopt, 5, R"({"stateAgeMs":5,"longestFrameGapMs":0})"},
      {"", 0, std::nullopt, 5, ""},  // nothing published yet
  };
  for (const Case& c : cases)
    EXPECT_EQ(kiv::stateLine({c.json, c.longest, c.open}, c.age), c.line) << c.json << " " << c.age;

  // Over the socket, with the time the main thread stood still in between.
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  first.publishState({"{}", 30, 5});
  auto published = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string json;
  ASSERT_TRUE(kiv::queryControlState(dir / "kiv", json));
  long long waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - published)
          .count();
  long long age = -1, gap = -1;
  ASSERT_EQ(std::sscanf(json.c_str(), R"({"stateAgeMs":%lld,"longestFrameGapMs":%lld})", &age, &gap), 2)
      << json;
  EXPECT_GE(age, 200);
  EXPECT_LE(age, waited);
  EXPECT_EQ(gap, age + 5);
}

// A state line of any length arrives whole, and a reader that does not
// take it holds up no other client.
TEST_F(InstanceChannel, AStateLineOfAnyLengthArrivesWhole) {
  UnixInstanceChannel first(loop.offerer(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  for (size_t size : {size_t(100) << 10, size_t(3) << 20}) {
    SCOPED_TRACE(size);
    const std::string value(size, 'x');
    first.publishState({"{\"long\":\"" + value + "\"}", 0, std::nullopt});
    std::string json;
    ASSERT_TRUE(kiv::queryControlState(dir / "kiv", json));
    EXPECT_TRUE(json.ends_with(",\"long\":\"" + value + "\"}")) << json.size();

    int idle = connectTo(dir / "kiv/control");
    ASSERT_GE(idle, 0);
    ASSERT_EQ(::send(idle, "state", 5, MSG_NOSIGNAL), 5);
    EXPECT_TRUE(sendControlCommand(dir / "kiv", "next"));
    // It is let go in the end.
    pollfd p{idle, 0, 0};
    EXPECT_EQ(::poll(&p, 1, 10000), 1);
    EXPECT_TRUE(p.revents & POLLHUP);
    ::close(idle);
  }
}
