/*
 * Checks that a negative coordinate keeps its sign when a point is packed into one parameter and
 * taken out again.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"

TEST(PointParam, RoundTripsNegativeCoordinates) {
  auto lp = kiv::pointLParam(-5, 300);
  EXPECT_EQ(kiv::pointX(lp), -5);
  EXPECT_EQ(kiv::pointY(lp), 300);
}
