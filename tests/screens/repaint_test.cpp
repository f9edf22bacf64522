// SPDX-License-Identifier: GPL-3.0-or-later
// The frames a still screen costs: none once its fades and the credit's
// drift are over, and while the credit drifts only its band is drawn.
#include <gtest/gtest.h>

#include "app/timers.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

constexpr uint16_t Untouched = 0x1234;

struct StillApp : ScreenApp {
  explicit StillApp(const std::string& start, PlatformOptions options = panel(240, 320, 1))
      : ScreenApp(options) {
    makeTree(dir.path() + "/music", {"Album/01 One.mp3", "Album/02 Two.mp3", "Other/03 Three.mp3"});
    startOn(dir.path() + "/music" + start);
    wait(20 * FramePeriodMs);  // the bars have faded in
  }
  int presents() { return platform.capture().presentCount(); }
  // The credit's rows, and its right end where it starts (scale 1).
  int bandTop() const { return app->lists.pos.creditY; }
  int bandBottom() const { return bandTop() + app->skin.creditLine.height; }
  int bandRight() const { return app->lists.pos.listBarX + app->skin.creditLine.width; }
};

// While the credit stands before it drifts, and once it has left.
TEST(Repaint, AScreenAtRestPresentsNoFrames) {
  for (const char* start : {"", "/Album"}) {  // the folder browser, the song list
    SCOPED_TRACE(start);
    StillApp h(start);
    ASSERT_GT(h.app->lists.creditOffset, 0);
    int before = h.presents();
    h.wait(30 * FramePeriodMs);
    EXPECT_EQ(h.presents() - before, 0) << "standing";
    h.wait(30'000);
    before = h.presents();
    h.wait(10'000);
    EXPECT_EQ(h.presents() - before, 0) << "gone";
    h.quit();
  }
}

// In portrait the credit starts at the left edge, in landscape at the bar's
// column.
class CreditDrift : public ::testing::TestWithParam<PlatformOptions> {};

TEST_P(CreditDrift, DrawsItsBandAlone) {
  StillApp h("/Album", GetParam());
  const int width = GetParam().width;
  h.wait(70 * FramePeriodMs);  // it stood still and now moves
  ListScreens& lists = h.app->lists;
  ASSERT_LT(lists.creditOffset, 0);
  ASSERT_TRUE(lists.creditDrifting);
  std::vector<uint16_t>& buffer = h.app->display.backBuffer;
  auto inBand = [&](size_t i) {
    const int y = static_cast<int>(i / width), x = static_cast<int>(i % width);
    return y >= h.bandTop() && y < h.bandBottom() && x < h.bandRight();
  };
  for (size_t i = 0; i < buffer.size(); ++i)
    if (!inBand(i)) buffer[i] = Untouched;
  const int before = h.presents();
  const std::vector<uint16_t> bandBefore = buffer;
  h.wait(2 * FramePeriodMs);  // the credit moves a pixel every second frame
  EXPECT_EQ(h.presents() - before, 1);
  const std::vector<uint16_t> drifted = h.platform.capture().frame();
  ASSERT_EQ(drifted.size(), buffer.size());
  int outside = 0, moved = 0;
  for (size_t i = 0; i < drifted.size(); ++i) {
    if (!inBand(i))
      outside += drifted[i] != Untouched;
    else
      moved += drifted[i] != bandBefore[i];
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(moved, 0);

  // The band is what a whole frame draws with the credit at that place.
  lists.creditOffset = lists.creditShownX;
  h.app->repaintNeeded = true;
  h.wait(FramePeriodMs);
  const std::vector<uint16_t>& whole = h.platform.capture().frame();
  int differing = 0, redrawn = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (inBand(i))
      differing += whole[i] != drifted[i];
    else
      redrawn += whole[i] != Untouched;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(redrawn, 0);
  h.quit();
}

INSTANTIATE_TEST_SUITE_P(Repaint, CreditDrift, ::testing::Values(panel(240, 320, 1), panel(480, 320, 1)),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace kiv::test
