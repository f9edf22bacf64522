// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/signal_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/headless/headless_loop.h"

using namespace kiv;

// Sends real signals to real processes: SIGTERM to this one must come out of the loop as a
// CloseEvent, and SIGTERM to a forked child that ignores the close must still end it. The watch
// posts through the loop's poster, and drain() hands the event to the handler.
TEST(SignalWatch, TerminationBecomesTheCloseEventAndChildrenGetTheSignalsBack) {
  SignalWatch watch;
  HeadlessClock clock({2026, 1, 1, 9, 0, 0, 4});
  HeadlessMessageLoop loop(clock);
  std::vector<Event> got;
  loop.setHandler([&](const Event& e) { got.push_back(e); });
  watch.start(loop.poster());
  EXPECT_FALSE(watch.stopRequested());
  kill(getpid(), SIGTERM);
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    loop.drain();
  }
  EXPECT_EQ(got, std::vector<Event>{CloseEvent{}});
  EXPECT_TRUE(watch.stopRequested());  // set before the event was posted

  pid_t child = fork();
  if (child == 0) {
    sigset_t now;
    // A null new set changes nothing and only reads the mask, so exit code 1 means SIGTERM is
    // still blocked in the child.
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    _exit(sigismember(&now, SIGTERM) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SignalWatch, ACloseThatHangsEndsTheProcessByItsSignalOnceTheGraceIsOver) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    // The main thread never takes the close event: it is stuck.
    SignalWatch watch(std::chrono::milliseconds(100));
    watch.start([](Event) {});
    char one = 1;
    // The byte tells the parent that start() has returned, so SIGTERM cannot arrive before the
    // watch is set up.
    if (write(ready[1], &one, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char one = 0;
  ASSERT_EQ(read(ready[0], &one, 1), 1);
  close(ready[0]);
  kill(child, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  // Bounded, so a watch without the grace fails here instead of hanging.
  for (int i = 0; i < 1000 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    // 1000 rounds of 10 ms allow about 10 s, against a grace of 100 ms.
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "SIGTERM did not end a process whose close hangs";
  }
  // An ordinary exit, such as the 3 above, fails here.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}
