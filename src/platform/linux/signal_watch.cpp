// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: the signals are blocked and read from a signalfd on a thread.
#include "platform/signal_watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/time.h>
#include <unistd.h>

namespace kiv {

// Turns SIGTERM, SIGINT and SIGHUP into a posted CloseEvent. The constructor blocks them and opens
// the descriptors, start() runs a thread that polls both, and stop() wakes and joins it. Threads
// inherit the signal mask, so construct this before starting others: a thread with these signals
// unblocked could still take their default action.
static sigset_t watchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

// Programs started later (a media framework's helpers) get the signals back.
static void unblockInChild() {
  sigset_t set = watchedSignals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// The signal that asked for the close, for the end it gets when the close
// hangs.
static volatile sig_atomic_t closingSignal = SIGTERM;

// From SIGALRM, on whichever thread takes it: the ordered close is given
// up, and the process ends as the signal's default would have ended it.
extern "C" void endClosingProcess(int) {
  static const char text[] = "kiv: the close did not end in time; ending at once\n";
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, text, sizeof text - 1);
  int signal = closingSignal;
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigaction(signal, &plain, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void SignalWatch::startGrace(int signal) {
  closingSignal = signal;
  struct sigaction end {};
  end.sa_handler = endClosingProcess;
  sigaction(SIGALRM, &end, nullptr);
  // A timer of the process, not of this thread: it fires whatever thread is stuck.
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(grace_.count() / 1000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(grace_.count() % 1000 * 1000);
  graceRunning_ = setitimer(ITIMER_REAL, &timer, nullptr) == 0;
}

SignalWatch::SignalWatch(std::chrono::milliseconds grace) : grace_(grace) {
  sigset_t set = watchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  static const int registered = pthread_atfork(nullptr, nullptr, unblockInChild);
  (void)registered;
  signalFd_ = signalfd(-1, &set, SFD_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_CLOEXEC);
}

void SignalWatch::start(Post post) {
  if (signalFd_ < 0 || wakeFd_ < 0) return;
  thread_ = std::thread([this, post = std::move(post)] {
    for (;;) {
      pollfd fds[2] = {{signalFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      signalfd_siginfo info;
      if (read(signalFd_, &info, sizeof info) != sizeof info) continue;
      if (!stopRequested_) startGrace(static_cast<int>(info.ssi_signo));
      stopRequested_ = true;
      post(CloseEvent{});
    }
  });
}

void SignalWatch::stop() {
  if (!thread_.joinable()) return;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(wakeFd_, &one, sizeof one);
  thread_.join();
}

SignalWatch::~SignalWatch() {
  stop();
  if (graceRunning_) {
    // The close has ended: the program's end is its own from here.
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGALRM, &plain, nullptr);
  }
  if (signalFd_ >= 0) close(signalFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

}  // namespace kiv
