// SPDX-License-Identifier: GPL-3.0-or-later
// Work in a forked child, so its peak resident memory is its own: the
// child's peak and the real time it took. Fork before the bench grows (a
// child starts with its parent's pages) and before it starts threads.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

namespace bench {

struct ChildRun {
  double peakMB = -1;  // -1 when the child failed
  double seconds = 0;
};

// work's result is the child's exit code: whether it did its job.
inline ChildRun inChild(const std::function<bool()>& work) {
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.peakMB = usage.ru_maxrss / 1024.0;
  return run;
}

}  // namespace bench
