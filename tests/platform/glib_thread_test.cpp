// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/glib_thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kiv {
namespace {

// Work runs on the thread in the order given, the thread's context is its
// default one there (where GDBus attaches what it queues), and work that
// waits for more work on its own thread does not hang it.
TEST(GlibThread, RunsWorkInOrderOnItsOwnContextAndWaitsForWorkWithoutHanging) {
  GlibThread thread;
  std::vector<int> order;
  std::thread::id ranOn;
  GMainContext* defaultThere = nullptr;
  for (int i = 0; i < 50; ++i) thread.invoke([&order, i] { order.push_back(i); });
  thread.invokeAndWait([&] {
    ranOn = std::this_thread::get_id();
    defaultThere = g_main_context_get_thread_default();
    thread.invokeAndWait([&] { order.push_back(50); });
  });
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(defaultThere, thread.context());
  ASSERT_EQ(order.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[i], i);
}

// A source attached to the context runs on the thread; work still queued
// when the thread ends runs before it is gone.
TEST(GlibThread, RunsAttachedSourcesAndWhatIsQueuedAtItsEnd) {
  int ticks = 0;
  bool last = false;
  {
    GlibThread thread;
    GSource* idle = g_idle_source_new();
    g_source_set_callback(
        idle,
        [](gpointer n) -> gboolean {
          ++*static_cast<int*>(n);
          return G_SOURCE_REMOVE;
        },
        &ticks, nullptr);
    g_source_attach(idle, thread.context());
    g_source_unref(idle);
    thread.invoke([&] { last = true; });
  }
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(last);
}

}  // namespace
}  // namespace kiv
