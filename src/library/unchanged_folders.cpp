// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/unchanged_folders.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

namespace kiv {
namespace {

// More threads than this only queue on the same directory caches; fewer
// folders than this per thread are not worth starting one.
constexpr unsigned MaxThreads = 4;
constexpr size_t PathsPerThread = 1024;

// Names are copied into buffers made beforehand, so that a thread leaves
// no allocator arena of its own behind.
struct RunBuffers {
  std::string parent, name, path;
  RunBuffers() {
    for (std::string* s : {&parent, &name, &path}) s->reserve(PATH_MAX);
  }
};

void lookRun(const std::vector<FolderRecord>& records, size_t begin, size_t end, RunBuffers& buffers,
             std::vector<uint8_t>& unchanged) {
  std::string& parent = buffers.parent;
  std::string& name = buffers.name;
  int parentFd = -1;
  FolderStamp now;
  for (size_t i = begin; i < end; ++i) {
    std::string_view path = records[i].path;
    const size_t slash = path.rfind('/');
    if (slash == path.npos || path.size() == 1) {
      unchanged[i] = folderStampOf(buffers.path.assign(path), now) && now == records[i].stamp;
      continue;
    }
    std::string_view folder = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    if (folder != parent || parentFd < 0) {
      if (parentFd >= 0) close(parentFd);
      parent.assign(folder);
      parentFd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    name.assign(path.substr(slash + 1));
    const bool found = parentFd >= 0 ? folderStampOf(parentFd, name, now)
                                     : folderStampOf(buffers.path.assign(path), now);
    unchanged[i] = found && now == records[i].stamp;
  }
  if (parentFd >= 0) close(parentFd);
}

}  // namespace

std::vector<uint8_t> unchangedFolders(const std::vector<FolderRecord>& records) {
  std::vector<uint8_t> unchanged(records.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads =
      std::clamp<size_t>(records.size() / PathsPerThread, 1, std::min(cores, MaxThreads));
  std::vector<RunBuffers> buffers(threads);
  std::vector<std::thread> helpers;
  const size_t run = (records.size() + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t) {
    const size_t begin = t * run, end = std::min(records.size(), begin + run);
    try {
      helpers.emplace_back(lookRun, std::cref(records), begin, end, std::ref(buffers[t]),
                           std::ref(unchanged));
    } catch (const std::system_error&) {
      lookRun(records, begin, end, buffers[t], unchanged);  // no thread to spare: this one does it
    }
  }
  lookRun(records, 0, std::min(records.size(), run), buffers[0], unchanged);
  for (std::thread& helper : helpers) helper.join();
  return unchanged;
}

}  // namespace kiv
