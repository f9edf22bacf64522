// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory_use.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

using namespace kiv;

namespace {
void* volatile kept;  // keeps the allocations below from being optimised away
}

TEST(SettledAllocator, EveryFreedScreenSizedPictureGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#endif
  settleAllocator();
  constexpr size_t Picture = 480 * 640 * 2;
  // Left to itself glibc would cut the second picture from the heap: the
  // first one's free raises its threshold past the size.
  for (int round = 0; round < 3; ++round) {
    const size_t mappedBefore = mallinfo2().hblks;
    void* picture = std::malloc(Picture);
    kept = picture;
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1) << "picture " << round << " came from the heap";
    std::free(picture);
    EXPECT_EQ(mallinfo2().hblks, mappedBefore) << "picture " << round << " stayed resident";
  }
}
