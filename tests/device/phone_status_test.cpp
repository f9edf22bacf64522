// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's data from status messages, and the clock's pictures.
#include <gtest/gtest.h>

#include "app/state_report.h"
#include "device/clock_text.h"
#include "platform/linux/locale_time.h"
#include "support/headless_app.h"

namespace kiv::test {
namespace {

// Sends status messages to a running headless app and checks the status bar state, the operator
// text and the state report that result. The fixture stores a clock format before the app starts,
// because it is read during the start, and leaves the key absent when no format is given. The last
// two tests need no app: they call the functions that render a time picture and that turn a
// strftime format into one.
struct StatusApp : HeadlessApp {
  explicit StatusApp(const std::string& timeFormat = {}) {
    if (!timeFormat.empty()) {
      bool created;
      platform.store().createKey(CompanionKey, created);
      platform.store().writeString(CompanionKey, "TimeFormat", timeFormat);
    }
    start();
    wait(200);
  }
  void status(StatusMessage m, uint32_t param, const std::string& text = {}) {
    send(StatusEvent{m, param, text});
  }
  const StatusBarState& bar() { return app->lists.status; }
};

// The division drops the remainder, so 85 gives 5 and 84 gives 4. For 0x1FF the expected 15 is the
// low byte, 255 / 17; the full 511 would give 30.
TEST(PhoneStatus, SignalBarsAreTheStrengthOverSeventeen) {
  StatusApp h;
  for (auto [raw, bars] : {std::pair{100u, 5}, {85u, 5}, {84u, 4}, {16u, 0}, {0x1FFu, 15}}) {
    h.status(StatusMessage::SignalStrength, raw);
    EXPECT_EQ(h.bar().signalBars, bars) << raw;
  }
  h.quit();
}

TEST(PhoneStatus, OperatorNameNoServiceOrFlightMode) {
  StatusApp h;
  EXPECT_EQ(h.app->phone.operatorText, "No Service") << "the empty state";
  h.status(StatusMessage::Operator, 0, "Carrier");
  EXPECT_EQ(h.app->phone.operatorText, "Carrier");
  EXPECT_EQ(h.bar().operatorIndent, 21);
  // Bit 0x10 outranks the carrier name sent with it. The indent is 21 beside a carrier name and 1
  // for "Flight Mode".
  h.status(StatusMessage::Operator, 0x10, "Carrier");
  EXPECT_EQ(h.app->phone.operatorText, "Flight Mode");
  EXPECT_EQ(h.bar().operatorIndent, 1);
  h.status(StatusMessage::Operator, 0, "");
  EXPECT_EQ(h.app->phone.operatorText, "No Service");
  // The text alone is not enough: the label must also have been drawn again, with some width.
  EXPECT_GT(h.bar().operatorLabel.width, 0);
  // No modem at all: no service to miss, the slot stays empty; the radio
  // switched off still says so.
  h.status(StatusMessage::Operator, OperatorNoModem);
  EXPECT_EQ(h.app->phone.operatorText, "");
  EXPECT_EQ(h.bar().operatorIndent, 1);
  h.status(StatusMessage::Operator, OperatorNoModem | 0x10);
  EXPECT_EQ(h.app->phone.operatorText, "Flight Mode");
  h.quit();
}

TEST(PhoneStatus, IndicatorsTakeTheirIconsInSlotOrder) {
  StatusApp h;
  h.status(StatusMessage::RingerMode, 7);
  h.status(StatusMessage::BluetoothState, 0x1);
  h.status(StatusMessage::WifiState, 0x2);
  h.status(StatusMessage::BluetoothProfile, 1);
  h.status(StatusMessage::ConnectionCount, 3);
  // The slots run ringer, Bluetooth, Wi-Fi, Bluetooth profile, connections. Ringer mode 7 is
  // outside the modes listed below and still gets icon 1.
  EXPECT_EQ(h.bar().icons, (std::array<int, 5>{1, 4, 5, 6, 7}));
  // Only bit 0x2 lights the Wi-Fi slot; a state without it clears the icon.
  h.status(StatusMessage::WifiState, 0x1);  // another bit
  EXPECT_EQ(h.bar().icons[2], 0);
  // The skin's icons: 1 a crossed-out speaker, 2 a ringing one, 3 a vibrating phone.
  for (auto [mode, icon, profile] :
       {std::tuple{0u, 2, "full"}, {1u, 3, "quiet"}, {2u, 1, "silent"}, {RingerModeNone, 0, ""}}) {
    h.status(StatusMessage::RingerMode, mode);
    EXPECT_EQ(h.bar().icons[0], icon) << mode;
    // The same mode must reach the report as a profile name, and RingerModeNone as an empty string
    // with no icon.
    EXPECT_NE(stateReport(*h.app).find("\"ringerProfile\":\"" + std::string(profile) + "\""),
              std::string::npos)
        << mode;
  }
  h.status(StatusMessage::RingerMode, 1);
  // The report follows the last messages: Wi-Fi went off with 0x1 above, while Bluetooth, its
  // profile and the connections were not changed since.
  std::string state = stateReport(*h.app);
  for (const char* field :
       {"\"wifiOn\":0", "\"bluetoothOn\":1", "\"bluetoothAudio\":1", "\"dataOn\":1",
        "\"ringerProfile\":\"quiet\"", "\"operatorText\":\"No Service\"", "\"clockText\":\"09:00\""})
    EXPECT_NE(state.find(field), std::string::npos) << field << " in " << state;
  h.quit();
}

TEST(Clock, PictureWithSecondsIsRenderedEverySecondTheDefaultOnceAMinute) {
  for (auto [format, length, changes] : {std::tuple{"HH:mm:ss", 8u, true}, std::tuple{"", 5u, false}}) {
    StatusApp h(format);
    // A copy, because clockText changes while the app runs. One second must alter the eight
    // characters of HH:mm:ss but not the five of the default.
    std::string before = h.app->phone.clockText;
    EXPECT_EQ(before.size(), length) << format;
    h.wait(1000);
    EXPECT_EQ(h.app->phone.clockText != before, changes) << format;
    h.quit();
  }
}

TEST(Clock, PictureSyntax) {
  LocalTime t{2026, 1, 1, 13, 5, 7, 4};
  LocalTime midnight{2026, 1, 1, 0, 0, 0, 4};
  struct Case {
    const LocalTime& time;
    const char* picture;
    const char* text;
  };
  // A single t gives only the first letter of the marker, midnight is 12 in the twelve-hour form,
  // and HHH prints like HH. Quoted text is copied as it stands, even when the closing quote is
  // missing.
  for (Case c :
       {Case{t, "h:mm tt", "1:05 PM"}, Case{t, "hh:mm:ss t", "01:05:07 P"}, Case{t, "H.m.s", "13.5.7"},
        Case{t, "HH'h'mm", "13h05"}, Case{midnight, "h tt", "12 AM"}, Case{midnight, "HHH", "00"},
        Case{t, "'unclosed", "unclosed"}, Case{t, "", ""}})
    EXPECT_EQ(formatTimePicture(c.time, c.picture), c.text) << c.picture;
}

TEST(Clock, LocaleFormatsLoseSecondsAndTheMarker) {
  // Seconds go together with the separator before them, and the marker with its space, even in
  // front. The literal h in %Hh%M has to be quoted, or the picture would read it as an hour.
  for (auto [format, picture] : {std::pair{"%H:%M:%S", "HH:mm"},
                                 {"%r", "hh:mm"},
                                 {"%I:%M:%S %p", "hh:mm"},
                                 {"%T", "HH:mm"},
                                 {"%Hh%M", "HH'h'mm"},
                                 {"%p %l:%M", "h:mm"}})
    EXPECT_EQ(timePictureFromStrftime(format), picture) << format;
}

}  // namespace
}  // namespace kiv::test
