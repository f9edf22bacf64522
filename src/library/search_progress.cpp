// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/search_progress.h"

#include "library/library.h"

namespace kiv {

// Holds back progress reports by the tick count: the constructor notes the start, and update()
// measures from there, or from the last report, before it passes the counts on.
constexpr uint32_t kFirstReportMs = 300;
constexpr uint32_t kReportIntervalMs = 100;

SearchProgress::SearchProgress(const LibraryHooks& hooks) : hooks_(hooks) {
  if (hooks_.tickCount) start_ = hooks_.tickCount();
}

void SearchProgress::update(int folders, int songs) {
  // Without a clock there is no pacing, so nothing is reported.
  if (!hooks_.progress || !hooks_.tickCount) return;
  uint32_t now = hooks_.tickCount();
  // Unsigned differences stay right across the tick count's wrap.
  if (!reported_ ? now - start_ < kFirstReportMs : now - last_ < kReportIntervalMs) return;
  reported_ = true;
  last_ = now;
  hooks_.progress(folders, songs);
}

}  // namespace kiv
