// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/folder_stamps.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>

namespace kiv {
namespace {

// More threads than this only queue on the same directory caches; fewer
// paths than this per thread are not worth starting one.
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

void stampRun(const std::vector<std::string_view>& paths, size_t begin, size_t end, RunBuffers& buffers,
              FolderStamps& out) {
  std::string& parent = buffers.parent;
  std::string& name = buffers.name;
  int parentFd = -1;
  for (size_t i = begin; i < end; ++i) {
    std::string_view path = paths[i];
    const size_t slash = path.rfind('/');
    if (slash == path.npos || path.size() == 1) {
      out.known[i] = folderStampOf(buffers.path.assign(path), out.stamps[i]);
      continue;
    }
    std::string_view folder = slash == 0 ? std::string_view("/") : path.substr(0, slash);
    if (folder != parent || parentFd < 0) {
      if (parentFd >= 0) close(parentFd);
      parent.assign(folder);
      parentFd = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    name.assign(path.substr(slash + 1));
    out.known[i] = parentFd >= 0 ? folderStampOf(parentFd, name, out.stamps[i])
                                 : folderStampOf(buffers.path.assign(path), out.stamps[i]);
  }
  if (parentFd >= 0) close(parentFd);
}

}  // namespace

FolderStamps stampFolders(const std::vector<std::string_view>& paths) {
  FolderStamps out;
  out.stamps.resize(paths.size());
  out.known.resize(paths.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads =
      std::clamp<size_t>(paths.size() / PathsPerThread, 1, std::min(cores, MaxThreads));
  std::vector<RunBuffers> buffers(threads);
  std::vector<std::thread> helpers;
  const size_t run = (paths.size() + threads - 1) / threads;
  for (size_t t = 1; t < threads; ++t) {
    const size_t begin = t * run, end = std::min(paths.size(), begin + run);
    try {
      helpers.emplace_back(stampRun, std::cref(paths), begin, end, std::ref(buffers[t]), std::ref(out));
    } catch (const std::system_error&) {
      stampRun(paths, begin, end, buffers[t], out);  // no thread to spare: this one does it
    }
  }
  stampRun(paths, 0, std::min(paths.size(), run), buffers[0], out);
  for (std::thread& helper : helpers) helper.join();
  return out;
}

}  // namespace kiv
