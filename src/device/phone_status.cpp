// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/phone_status.h"

#include "context/app.h"
#include "base/utf16.h"
#include "device/clock_text.h"
#include "graphics/text.h"

namespace kiv {

namespace {

constexpr int OperatorNameIndent = 21;
constexpr int NoOperatorIndent = 1;
constexpr uint32_t RadioOffBit = 0x10;
constexpr int SignalStep = 17;         // 0..100 becomes 0..5 bars
constexpr size_t ClockTextLimit = 20;  // UTF-16 units
constexpr int StatusTextWeight = 400;

// The icon numbers of "system.png".
enum : int {
  RingerSilent = 1,
  RingerFull = 2,
  RingerQuiet = 3,
  BluetoothIcon = 4,
  WifiIcon = 5,
  BluetoothProfileIcon = 6,
  DataIcon = 7
};

void renderStatusText(App& app, Surface& picture, const std::string& text) {
  renderText(picture, app.fonts, app.lists.metrics.smallFontHeight, StatusTextWeight,
             ListGeometry::White, text, TextSingleLine, 0, 0, 0, 0);
}

// Icon 0 leaves the slot empty. The count is always the full number of slots, so each indicator
// has its fixed index whatever the others show.
void setSlot(App& app, StatusSlot slot, int icon) {
  StatusBarState& st = app.lists.status;
  st.icons[slot] = icon;
  st.iconCount = StatusSlotCount;
}

// Mode 0 rings and 1 vibrates; anything else is silent.
int ringerIcon(uint32_t mode) {
  // Tested first, because the fallback below would otherwise give an unknown mode an icon.
  if (mode == RingerModeNone) return 0;
  return mode == 0 ? RingerFull : mode == 1 ? RingerQuiet : RingerSilent;
}

// The limit counts UTF-16 units and not UTF-8 bytes, so accented or Asian text is not cut sooner
// than ASCII. A text within the limit comes back unchanged.
std::string clockLimited(const std::string& text) {
  std::u16string units = toUtf16(text);
  if (units.size() <= ClockTextLimit) return text;
  units.resize(ClockTextLimit);
  return toUtf8(units);
}

}  // namespace

void refreshOperator(App& app, const std::string& name, bool radioOff, bool noModem) {
  StatusBarState& st = app.lists.status;
  std::string& text = app.phone.operatorText;
  // Reset on every call, so the wide indent of an earlier name does not stay behind when the text
  // turns to flight mode or no service.
  st.operatorIndent = NoOperatorIndent;
  if (radioOff) {
    text = app.words.flightMode;
  } else if (noModem) {
    // A missing modem wins over a name too, but not over flight mode.
    text.clear();
  } else if (!name.empty()) {
    text = name;
    st.operatorIndent = OperatorNameIndent;
  } else {
    text = app.words.noService;
  }
  renderStatusText(app, st.operatorLabel, text);
}

void refreshClock(App& app) {
  const std::string& format = app.settings.TimeFormat;
  std::string picture = format.empty() ? app.platform.clock().shortTimePicture() : format;
  std::string text = clockLimited(formatTimePicture(app.platform.clock().localTime(), picture));
  // With a picture that shows no seconds the text changes once a minute; the calls between end
  // here and cost neither a rendering nor a repaint.
  if (text == app.phone.clockText) return;
  app.phone.clockText = text;
  app.repaintNeeded = true;
  renderStatusText(app, app.lists.status.clockLabel, text);
}

void refreshOperatorAndClock(App& app) {
  refreshOperator(app, {}, false);
  refreshClock(app);
}

// Goes through setSlot and so also sets iconCount, which makes the slots count before the first
// status message arrives.
void refreshConnectionIndicators(App& app) {
  for (int slot = 0; slot < StatusSlotCount; ++slot) setSlot(app, StatusSlot(slot), 0);
}

// Each indicator message carries the whole state of its slot: the test on param yields either the
// icon or 0, so switching something off clears the slot. A repaint is requested even if nothing
// changed.
void onStatusMessage(App& app, const StatusEvent& m) {
  switch (m.message) {
    case StatusMessage::SignalStrength:
      // Whole-number division of the low byte: 16 gives no bar, 17 gives one, and 85 to 100 give
      // five.
      app.lists.status.signalBars = static_cast<int>((m.param & 0xFF) / SignalStep);
      break;
    case StatusMessage::Operator:
      // The two bits are passed on separately and may both be set; refreshOperator settles which
      // one counts.
      refreshOperator(app, m.text, m.param & RadioOffBit, m.param & OperatorNoModem);
      break;
    case StatusMessage::RingerMode: setSlot(app, SlotRinger, ringerIcon(m.param)); break;
    case StatusMessage::BluetoothState:
      // Bluetooth and Wi-Fi each test a single bit, so a Wi-Fi param of 1 shows nothing, whereas
      // the profile and the connection count take any value but 0.
      setSlot(app, SlotBluetooth, m.param & 0x1 ? BluetoothIcon : 0);
      break;
    case StatusMessage::WifiState: setSlot(app, SlotWifi, m.param & 0x2 ? WifiIcon : 0); break;
    case StatusMessage::BluetoothProfile:
      setSlot(app, SlotBluetoothProfile, m.param ? BluetoothProfileIcon : 0);
      break;
    case StatusMessage::ConnectionCount: setSlot(app, SlotData, m.param ? DataIcon : 0); break;
  }
  app.repaintNeeded = true;
}

void startStatusWatch(App& app) { app.platform.status().start(app.loop().poster()); }
void stopStatusWatch(App& app) { app.platform.status().stop(); }

}  // namespace kiv
