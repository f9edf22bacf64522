// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "screens/tap_rules.h"

namespace kiv {
namespace {

TEST(TapRules, NinePixelsAndThirtyOneMillisecondsMakeATap) {
  struct Case {
    int dx, dy;
    uint32_t ms;
    bool tap;
  } cases[] = {{9, -9, 31, true}, {10, 0, 100, false}, {0, -10, 100, false}, {0, 0, 30, false}};
  for (const Case& c : cases)
    EXPECT_EQ(isTap(100, 100, 1000, 100 + c.dx, 100 + c.dy, 1000 + c.ms), c.tap) << c.dx << "," << c.dy;
}

TEST(TapRules, ADoubleTapIsTwoTapsWithinAQuarterSecondAndFortyUnits) {
  TapMemory m;
  EXPECT_FALSE(secondOfDoubleTap(m, 100, 30, 1000));
  EXPECT_TRUE(secondOfDoubleTap(m, 130, 10, 1200));   // 200 ms, 30 apart
  EXPECT_FALSE(secondOfDoubleTap(m, 130, 10, 1300));  // a third tap starts afresh
  EXPECT_FALSE(secondOfDoubleTap(m, 100, 30, 1600));  // 300 ms: too late, remembered instead
  EXPECT_FALSE(secondOfDoubleTap(m, 140, 30, 1700));  // 40 apart: too far
}

}  // namespace
}  // namespace kiv
