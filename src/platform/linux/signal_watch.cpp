// Linux: the signals are blocked and read from a signalfd on a thread.
#include "platform/signal_watch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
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

SignalWatch::SignalWatch() {
  sigset_t set = watchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // Static, so the fork handler is registered once however many objects are made.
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
      // Checked before the signal, so a stop wins when both are ready.
      if (fds[1].revents) return;
      signalfd_siginfo info;
      if (read(signalFd_, &info, sizeof info) != sizeof info) continue;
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
  // Joined first: the thread still polls both descriptors.
  stop();
  if (signalFd_ >= 0) close(signalFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

}  // namespace kiv
