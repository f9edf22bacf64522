#include <gtest/gtest.h>

#include "platform/headless/headless_loop.h"
#include "platform/linux/unix_instance_channel.h"
#include "support/temp_dir.h"

using namespace kiv;

TEST(InstanceChannel, SecondStartFindsTheFirstAndForwardsCommands) {
  kiv::test::TempDir dir;
  HeadlessClock clock({2026, 1, 1, 9, 0, 0, 4});
  HeadlessMessageLoop loop(clock);
  std::vector<Message> got;
  loop.setHandler([&](const Message& m) { got.push_back(m); });

  UnixInstanceChannel first(loop, dir / "kiv");
  ASSERT_TRUE(first.claim());
  UnixInstanceChannel second(loop, dir / "kiv");
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(second.send("raise"));
  EXPECT_TRUE(second.send("volume=55"));
  EXPECT_FALSE(second.send("volume=101"));
  EXPECT_FALSE(second.send("rm -rf"));
  loop.drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, MsgBringToFront);
  EXPECT_EQ(got[1].id, MsgCommand);
  EXPECT_EQ(got[1].wParam, 304u);
  EXPECT_EQ(got[1].lParam, 55);

  first.release();
  EXPECT_FALSE(second.send("next"));  // nobody listens any more
  EXPECT_TRUE(second.claim());        // and the next start becomes the instance
}

TEST(InstanceChannel, CommandTable) {
  struct Case {
    const char* line;
    uintptr_t id;
  } cases[] = {{"play-pause", 301}, {"next", 302}, {"previous", 303}, {"volume=0", 304}, {"save-volume", 305}};
  for (const Case& c : cases) {
    Message m;
    ASSERT_TRUE(commandMessage(c.line, m)) << c.line;
    EXPECT_EQ(m.wParam, c.id) << c.line;
  }
  Message m;
  EXPECT_FALSE(commandMessage("volume=", m));
  EXPECT_FALSE(commandMessage("volume=5x", m));
}
