// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/state_report.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/headless_app.h"

using namespace kiv;
using kiv::test::HeadlessApp;

// Other programs get the state line less the frame gap, which the reader
// adds once, from the gaps measured and the wait for the frame still due.
TEST(StateReport, ThePublishedStateLeavesTheFrameGapToTheReader) {
  HeadlessApp h;
  h.start();
  h.wait(1000);
  const std::string line = stateReport(*h.app);
  PublishedState published = publishedState(*h.app);
  std::smatch gap;
  ASSERT_TRUE(std::regex_search(line, gap, std::regex(R"("longestFrameGapMs":([0-9]+),)")));
  EXPECT_EQ(published.json, std::string(gap.prefix()) + std::string(gap.suffix()));
  EXPECT_EQ(published.longestFrameGapMs, std::stoull(gap[1]));
  ASSERT_TRUE(published.openFrameGapMs);
  EXPECT_LT(*published.openFrameGapMs, 66u);

  h.send(FocusEvent{false});  // in the background no frame is due
  EXPECT_FALSE(publishedState(*h.app).openFrameGapMs);
}
