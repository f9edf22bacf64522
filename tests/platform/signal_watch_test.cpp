/*
 * Sends a real SIGTERM to the test's own process and expects it to come out of a headless loop as
 * a CloseEvent, then forks to check that a child does not inherit the signal blocked.
 */
#include "platform/signal_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/headless/headless_loop.h"

using namespace kiv;

TEST(SignalWatch, TerminationBecomesTheCloseEventAndChildrenGetTheSignalsBack) {
  SignalWatch watch;
  HeadlessClock clock({2026, 1, 1, 9, 0, 0, 4});
  HeadlessMessageLoop loop(clock);
  std::vector<Event> got;
  loop.setHandler([&](const Event& e) { got.push_back(e); });
  watch.start(loop.poster());
  EXPECT_FALSE(watch.stopRequested());
  kill(getpid(), SIGTERM);
  // The signal arrives asynchronously, so the loop is drained up to 500 times, 2 ms apart, before
  // the test gives up.
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    loop.drain();
  }
  EXPECT_EQ(got, std::vector<Event>{CloseEvent{}});
  EXPECT_TRUE(watch.stopRequested());  // set before the event was posted

  pid_t child = fork();
  if (child == 0) {
    sigset_t now;
    // A null set changes nothing and just reads the current mask, which the child reports through
    // its exit code.
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    _exit(sigismember(&now, SIGTERM) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
