// SPDX-License-Identifier: GPL-3.0-or-later
// Implements: glibc's allocator held to what a player running for days
// needs: freed pictures go back to the system, few arenas.
#include "platform/memory_use.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace kiv {

namespace {

bool userChose(const char* variable, const char* tunable) {
  if (std::getenv(variable)) return true;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  return tunables && std::strstr(tunables, tunable);
}

}  // namespace

void settleAllocator() {
#if defined(__GLIBC__)
  // Screen-sized pictures come and go with every turn of a panel and every
  // cover. Once the first is freed glibc raises its mmap threshold past them,
  // and from then on they are cut from the heap, whose freed middle stays
  // resident: memory crept up by megabytes over a long run. A fixed threshold
  // hands each one back when it is freed.
  if (!userChose("MALLOC_MMAP_THRESHOLD_", "glibc.malloc.mmap_threshold"))
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // Each short-lived streaming thread could open an arena of its own that
  // keeps its high-water mark; the player's few busy threads share two well.
  if (!userChose("MALLOC_ARENA_MAX", "glibc.malloc.arena_max")) mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace kiv
