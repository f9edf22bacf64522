// SPDX-License-Identifier: GPL-3.0-or-later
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

TEST(TimerTable, MeasuresTheLongestWaitForATickUntilAsked) {
  TimerTable t;
  t.set(1029, 66, 1000);
  EXPECT_EQ(t.takeLongestGap(1029), 0u);  // no tick yet
  EXPECT_EQ(t.takeDue(1066), 1029u);      // on time: the first wait counts from the setting
  // A pass that began at 1132 hands the tick over only at 1250, after a slow handler.
  EXPECT_EQ(t.takeDue(1132, 1250), 1029u);
  EXPECT_EQ(t.takeDue(1316), 1029u);
  EXPECT_EQ(t.takeLongestGap(1029), 184u);
  EXPECT_EQ(t.takeLongestGap(1029), 0u);  // asking again starts anew

  // Setting it again while it runs still counts from its last tick, so a
  // handler that stalls and then restarts the clock does not hide the stall.
  t.set(1029, 66, 1700);
  EXPECT_EQ(t.openGap(1029, 1760), 444u);  // a wait not over yet counts too
  EXPECT_EQ(t.takeDue(1766), 1029u);
  EXPECT_EQ(t.takeLongestGap(1029), 450u);

  // A stall before a kill still shows; the time it was killed does not.
  EXPECT_EQ(t.takeDue(2000), 1029u);
  t.kill(1029);
  EXPECT_FALSE(t.openGap(1029, 2100));  // nothing is waited for
  t.set(1029, 66, 9000);
  EXPECT_EQ(t.takeDue(9066), 1029u);
  EXPECT_EQ(t.takeLongestGap(1029), 234u);
  EXPECT_EQ(t.takeLongestGap(1031), 0u);  // never set
}
