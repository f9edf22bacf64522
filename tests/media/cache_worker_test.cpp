#include "media/cache_worker.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_loop.h"

using namespace kiv;

namespace {

// A pass that stays inside its album until the test lets it go, then posts.
ThreadSignal passGate;
enum : uint32_t { PassEntered = 1, PassMayEnd = 2, PassPosted = 4 };

void blockingPass(CacheWorkerJob& job) {
  passGate.raise(PassEntered);
  passGate.wait(PassMayEnd);
  job.post(TimerEvent{4242});
  passGate.raise(PassPosted);
}

struct Fixture {
  HeadlessClock clock{{2026, 1, 1, 9, 0, 0, 4}};
  HeadlessMessageLoop loop{clock};
  std::vector<Event> got;
  Fixture() {
    loop.setHandler([this](const Event& e) { got.push_back(e); });
  }
};

}  // namespace

TEST(CacheWorker, AnIdleWorkerStopsAtOnceWithoutSpendingTheWait) {
  Fixture f;
  CacheWorker worker;
  ASSERT_TRUE(worker.start(f.loop.poster(), createSharedReader()));
  worker.requestPass();
  uint64_t before = f.clock.now();
  EXPECT_TRUE(worker.stop(f.clock, 500));
  EXPECT_EQ(f.clock.now(), before);
  EXPECT_FALSE(worker.started());
  EXPECT_FALSE(worker.stop(f.clock, 500));  // nothing left to stop
}

TEST(CacheWorker, ABusyWorkerGetsTheWaitOnTheClockThenKeepsOnlyItsJob) {
  passGate.clear(PassEntered | PassMayEnd | PassPosted);
  Fixture f;
  std::shared_ptr<MediaInfoReader> reader = createSharedReader();
  std::weak_ptr<MediaInfoReader> watched = reader;
  auto worker = std::make_unique<CacheWorker>();
  ASSERT_TRUE(worker->start(f.loop.poster(), std::move(reader), blockingPass));
  worker->requestPass();
  passGate.wait(PassEntered);
  uint64_t before = f.clock.now();
  EXPECT_TRUE(worker->stop(f.clock, 500));
  EXPECT_EQ(f.clock.now(), before + 500);  // virtual time, not real time
  worker.reset();
  // The worker still holds the reader, and its post goes nowhere: the loop
  // it was given hears nothing from it.
  EXPECT_FALSE(watched.expired());
  passGate.raise(PassMayEnd);
  passGate.wait(PassPosted);
  f.loop.drain();
  EXPECT_TRUE(f.got.empty());
}
