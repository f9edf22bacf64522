// SPDX-License-Identifier: GPL-3.0-or-later
// Paces progress reports of a long folder read or song search: the first
// after 300 ms, then at most one every 100 ms. The search itself stays
// synchronous; the reports let the screen show that it is still working.
#pragma once

#include <cstdint>
#include <functional>

namespace kiv {

struct LibraryHooks;

class SearchProgress {
 public:
  explicit SearchProgress(const LibraryHooks& hooks);
  // folders and songs found so far.
  void update(int folders, int songs);

 private:
  const LibraryHooks& hooks_;
  uint32_t start_ = 0;
  uint32_t last_ = 0;
  bool reported_ = false;
};

}  // namespace kiv
