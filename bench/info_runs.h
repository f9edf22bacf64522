// SPDX-License-Identifier: GPL-3.0-or-later
// What the info benchmarks share: one run of a program over many files,
// timed, with its peak memory and the bytes it read, and the tag texts of
// its kiv-info-style JSON lines, to tell that two programs agree.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bench {

struct Run {
  double seconds = -1;  // -1 when the program failed
  long peakKb = 0;
  long long readBytes = 0;  // its read and pread calls, from /proc/PID/io
};

inline long long readBytesOf(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    long long value;
    io >> value;
    if (key == "rchar:") return value;
  }
  return 0;
}

// Runs program over `files`, its output in outFile; the child's counters
// are read before it is reaped.
inline Run runOver(const char* program, const std::vector<std::string>& files,
                   const std::string& outFile) {
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const auto& f : files) argv.push_back(const_cast<char*>(f.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
    execv(program, argv.data());
    _exit(127);
  }
  siginfo_t info{};
  waitid(P_PID, child, &info, WEXITED | WNOWAIT);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Run r;
  r.readBytes = readBytesOf(child);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  r.peakKb = usage.ru_maxrss;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) r.seconds = seconds;
  return r;
}

inline std::vector<std::string> tagFields(const std::string& file) {
  static const std::regex field("\"(title|artist|album)\":\"([^\"]*)\"");
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    for (auto m = std::sregex_iterator(line.begin(), line.end(), field); m != std::sregex_iterator();
         ++m)
      out.push_back((*m)[1].str() + "=" + (*m)[2].str());
  return out;
}

}  // namespace bench
