#include <gtest/gtest.h>

#include "platform/headless/headless_loop.h"
#include "platform/linux/unix_instance_channel.h"
#include "support/temp_dir.h"

using namespace kiv;

TEST(InstanceChannel, SecondStartFindsTheFirstAndForwardsCommands) {
  kiv::test::TempDir dir;
  HeadlessClock clock({2026, 1, 1, 9, 0, 0, 4});
  HeadlessMessageLoop loop(clock);
  std::vector<Event> got;
  loop.setHandler([&](const Event& e) { got.push_back(e); });

  UnixInstanceChannel first(loop.poster(), dir / "kiv");
  ASSERT_TRUE(first.claim());
  UnixInstanceChannel second(loop.poster(), dir / "kiv");
  EXPECT_FALSE(second.claim());
  EXPECT_TRUE(second.send("raise"));
  EXPECT_TRUE(second.send("volume=55"));
  EXPECT_FALSE(second.send("volume=101"));
  EXPECT_FALSE(second.send("rm -rf"));
  loop.drain();
  EXPECT_EQ(got, (std::vector<Event>{RaiseEvent{}, CommandEvent{Command::SetVolume, 55}}));

  first.release();
  EXPECT_FALSE(second.send("next"));  // nobody listens any more
  EXPECT_TRUE(second.claim());        // and the next start becomes the instance
}

TEST(InstanceChannel, CommandTable) {
  struct Case {
    const char* line;
    Command id;
  } cases[] = {{"play-pause", Command::PlayPause}, {"next", Command::Next}, {"previous", Command::Previous},
               {"volume=0", Command::SetVolume}, {"save-volume", Command::SaveVolume}};
  for (const Case& c : cases) EXPECT_EQ(commandEvent(c.line), std::optional<Event>(CommandEvent{c.id, 0})) << c.line;
  EXPECT_FALSE(commandEvent("volume="));
  EXPECT_FALSE(commandEvent("volume=5x"));
}
