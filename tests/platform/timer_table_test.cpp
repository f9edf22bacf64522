/*
 * Passes explicit times to the timer table, so no real clock is involved: set() takes an id, a
 * period and the current time, and takeDue() hands back at most one due timer per call and
 * schedules it again.
 */
#include "platform/timer_table.h"

#include <gtest/gtest.h>

using kiv::TimerTable;

TEST(TimerTable, FiresInDeadlineOrderAndReschedules) {
  TimerTable t;
  t.set(1031, 1000, 0);
  t.set(1029, 66, 0);
  EXPECT_EQ(t.nextDeadline(), 66u);
  EXPECT_FALSE(t.takeDue(65));
  EXPECT_EQ(t.takeDue(66), 1029u);
  EXPECT_EQ(t.nextDeadline(), 132u);
  EXPECT_EQ(t.runningIds(), (std::vector<uint32_t>{1029, 1031}));
}

TEST(TimerTable, SettingAgainRestartsThePeriod) {
  TimerTable t;
  t.set(1039, 3000, 0);
  t.set(1039, 3000, 2000);
  // The second set() moved the deadline from 3000 to 2000 + 3000 = 5000.
  EXPECT_FALSE(t.takeDue(3000));
  EXPECT_EQ(t.takeDue(5000), 1039u);
}

TEST(TimerTable, EqualDeadlinesFireInTheOrderTheyWereSet) {
  TimerTable t;
  t.set(1041, 0, 10);
  t.set(1030, 0, 10);
  EXPECT_EQ(t.takeDue(10), 1041u);
  EXPECT_EQ(t.takeDue(10), 1030u);
  // A zero period never refires within the same instant.
  EXPECT_FALSE(t.takeDue(10));
  t.kill(1041);
  t.kill(1030);
  EXPECT_FALSE(t.nextDeadline());
}

TEST(TimerTable, ALateLoopGetsOneTickNotABurst) {
  TimerTable t;
  t.set(1029, 66, 0);
  EXPECT_EQ(t.takeDue(1000), 1029u);
  EXPECT_FALSE(t.takeDue(1000));
  // The new deadline counts from the late call, 1000 + 66, not from the missed one at 66.
  EXPECT_EQ(t.nextDeadline(), 1066u);
}
