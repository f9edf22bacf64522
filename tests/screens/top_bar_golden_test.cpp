// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar over the lists in the states a phone shows most, against
// stored pictures of its rows only (the lists below have pictures of their
// own).
#include <gtest/gtest.h>

#include "screens/golden_picture.h"
#include "screens/screen_app.h"

namespace kiv::test {
namespace {

// Sends each case's events to a started app that shows a one-song list, cuts the bar's rows out of
// the captured frame and compares them with a stored picture. The case's name serves twice, as the
// test's suffix and, after "top_bar_", as the picture's name, so renaming a case also changes the
// picture it is compared with.
struct BarCase {
  const char* name;
  std::vector<Event> events;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's bytes.
void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

StatusEvent status(StatusMessage m, uint32_t param, const std::string& text = {}) {
  return {m, param, text};
}

class TopBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(TopBar, MatchesItsPicture) {
  const BarCase& c = GetParam();
  ScreenApp h(panel(240, 320, 1));
  makeTree(h.dir / "Music", {"Song.mp3"});
  h.startOn(h.dir / "Music");
  h.wait(700);
  // An empty list, as in "no_service", leaves the bar as the start painted it.
  for (const Event& e : c.events) h.send(e);
  h.wait(700);
  const FrameCapture& capture = h.platform.capture();
  ASSERT_TRUE(capture.hasFrame());
  int rows = ListGeometry::TopBarHeight;
  // The frame is stored row by row from the top, so its first frameWidth * rows pixels are exactly
  // the bar.
  std::vector<uint16_t> bar(capture.frame().begin(),
                            capture.frame().begin() + capture.frameWidth() * rows);
  expectGoldenPicture(bar, capture.frameWidth(), rows, std::string("top_bar_") + c.name,
                      &h.app->display);
  h.quit();
}

// The last argument names the tests; GoogleTest takes only letters, digits and underscores there,
// and each name must be unique.
INSTANTIATE_TEST_SUITE_P(
    Screens, TopBar,
    ::testing::Values(
        BarCase{"no_service", {}},
        BarCase{"operator_three_bars",
                {status(StatusMessage::Operator, 0, "Carrier"),
                 status(StatusMessage::SignalStrength, 51), status(StatusMessage::RingerMode, 0),
                 status(StatusMessage::WifiState, 0x2), status(StatusMessage::ConnectionCount, 1)}},
        BarCase{"flight_mode",
                {status(StatusMessage::Operator, 0x10, "Carrier"),
                 status(StatusMessage::SignalStrength, 51)}},
        BarCase{"charging", {BatteryEvent{60, 1}}},
        // A desktop: no modem, no battery.
        BarCase{"no_modem_on_mains",
                {status(StatusMessage::Operator, OperatorNoModem), BatteryEvent{255, 1}}},
        BarCase{"battery_low",
                {BatteryEvent{15, 0}, status(StatusMessage::BluetoothState, 0x1),
                 status(StatusMessage::BluetoothProfile, 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiv::test
