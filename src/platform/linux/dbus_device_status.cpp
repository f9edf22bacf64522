// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus_device_status.h"

#include <algorithm>

namespace kiv {

namespace {

// Turns the readings of four D-Bus services into status bar events. start builds one mirror per
// service on the D-Bus thread; their change callbacks lead to recompute, which derives the values
// afresh from the mirrors, and postIfChanged lets through those that differ from the last post.
// The mirrors and the last values belong to that thread, so start and stop hand their work over to
// it.
constexpr const char* ModemManager = "org.freedesktop.ModemManager1";
constexpr const char* ModemInterface = "org.freedesktop.ModemManager1.Modem";
constexpr const char* Modem3gpp = "org.freedesktop.ModemManager1.Modem.Modem3gpp";
constexpr const char* NetworkManager = "org.freedesktop.NetworkManager";
constexpr const char* NetworkManagerPath = "/org/freedesktop/NetworkManager";
constexpr const char* NetworkManagerObjects = "/org/freedesktop";  // its ObjectManager
constexpr const char* WirelessDevice = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* Bluez = "org.bluez";
constexpr const char* Feedbackd = "org.sigxcpu.Feedback";
constexpr const char* FeedbackdPath = "/org/sigxcpu/Feedback";

constexpr uint32_t PowerStateOff = 1, PowerStateLow = 2;  // MMModemPowerState
constexpr uint32_t NmConnectedSite = 60;                  // NMState: 60 site, 70 global
constexpr uint32_t MaxSignalPercent = 100;
constexpr size_t OperatorNameBytes = 256;  // far more than the status bar shows
constexpr uint32_t RadioOffBit = 0x10, BluetoothPoweredBit = 0x1, WifiOnBit = 0x2;

// feedbackd's profiles as the ringer modes: 0 full, 1 quiet, 2 silent.
uint32_t ringerMode(const std::string& profile) {
  if (profile == "silent") return 2;
  if (profile == "quiet") return 1;
  return 0;
}

}  // namespace

Event missingServiceNotice(const std::string& name) {
  return ServiceNoticeEvent{name + " is not available"};
}

// Waits for nothing: each source's first reading arrives when it answers.
bool DbusDeviceStatus::start(Post post) {
  thread_.invoke([this, post] {
    // A second start while running keeps the mirrors and the first post callback.
    if (modems_ || network_) return;
    post_ = post;
    // Forgetting the old values makes a restart post a full set again, even where nothing moved
    // since the last run.
    for (auto& last : last_) last.reset();
    auto changed = [this] { recompute(); };
    // A service that is missing changes nothing, but the first reading of
    // a machine without any of them is still owed: no modem, no Wi-Fi.
    auto missing = [this](const std::string& name) {
      // The notice goes out first, then the empty state. The mirror reports a missing service
      // through this callback alone, so without the recompute here no reading would follow.
      post_(missingServiceNotice(name));
      recompute();
    };
    if (GDBusConnection* system = thread_.systemBus()) {
      modems_ = std::make_unique<DbusMirror>(system, ModemManager, "/org/freedesktop/ModemManager1",
                                             std::vector<DbusMirror::Object>{}, changed, missing);
      network_ = std::make_unique<DbusMirror>(
          system, NetworkManager, NetworkManagerObjects,
          std::vector<DbusMirror::Object>{{NetworkManagerPath, NetworkManager}}, changed, missing);
      bluetooth_ = std::make_unique<DbusMirror>(system, Bluez, "/", std::vector<DbusMirror::Object>{},
                                                changed, missing);
    } else {
      post_(ServiceNoticeEvent{"the system bus is not available"});
      postIfChanged(StatusMessage::Operator, OperatorNoModem);  // no modem can be reached
    }
    // The ringer lives on the session bus and may be absent while the other three work, so
    // recompute tests this pointer on its own and does not wait for it.
    if (GDBusConnection* session = thread_.sessionBus())
      ringer_ = std::make_unique<DbusMirror>(session, Feedbackd, "",
                                             std::vector<DbusMirror::Object>{{FeedbackdPath, Feedbackd}},
                                             changed, missing);
  });
  return true;
}

void DbusDeviceStatus::stop() {
  // The destructor relies on the wait: once it returns, the mirrors are gone and none of their
  // callbacks can reach this object.
  thread_.invokeAndWait([this] {
    modems_.reset();
    network_.reset();
    bluetooth_.reset();
    ringer_.reset();
  });
}

void DbusDeviceStatus::postIfChanged(StatusMessage message, uint32_t param, const std::string& text) {
  // The message's number is the index, so it must stay below the size of last_. An empty slot
  // equals no value, which is why a first reading of 0 is still posted.
  auto& last = last_[static_cast<int>(message)];
  std::pair<uint32_t, std::string> now{param, text};
  if (last == now) return;
  last = now;
  post_(StatusEvent{message, param, text});
}

void DbusDeviceStatus::recompute() {
  // Mirrors call back while they are being made: wait for all of them.
  if (!modems_ || !network_ || !bluetooth_) return;
  std::string modem;
  // Paths come in sorted order, so with several modems the same one is picked each time. With none
  // the path stays empty, the lookups below find nothing and their fallbacks apply.
  if (auto paths = modems_->objectsWith(ModemInterface); !paths.empty()) modem = paths.front();
  uint32_t signal = 0, powerState = 0;
  if (GVariant* quality = modems_->property(modem, ModemInterface, "SignalQuality");
      quality && g_variant_is_of_type(quality, G_VARIANT_TYPE("(ub)")))
    g_variant_get(quality, "(ub)", &signal, nullptr);
  // The type check above does not bound the number: a reading of 130 is shown as 100.
  signal = std::min(signal, MaxSignalPercent);
  powerState = variantUint(modems_->property(modem, ModemInterface, "PowerState"), 0);
  std::string operatorName =
      variantText(modems_->property(modem, Modem3gpp, "OperatorName"), OperatorNameBytes);

  // The fallback is true so that a property not yet read is not taken for a mobile radio switched
  // off.
  bool wwanEnabled =
      variantBool(network_->property(NetworkManagerPath, NetworkManager, "WwanEnabled"), true);
  // WirelessEnabled is only the switch: a machine without Wi-Fi has it on too.
  bool wifiEnabled =
      variantBool(network_->property(NetworkManagerPath, NetworkManager, "WirelessEnabled"), false) &&
      !network_->objectsWith(WirelessDevice).empty();
  uint32_t nmState = variantUint(network_->property(NetworkManagerPath, NetworkManager, "State"), 0);
  // Either source can say the radio is off: a modem in the off or low power state, or
  // NetworkManager with its mobile switch off. The latter counts only once its copy is whole.
  bool radioOff = (!modem.empty() && (powerState == PowerStateOff || powerState == PowerStateLow)) ||
                  (network_->present() && !wwanEnabled);

  // One powered adapter is enough for the bit, and one active transport for the audio flag,
  // however many others are idle.
  uint32_t bluetoothBits = 0, audio = 0;
  for (const std::string& adapter : bluetooth_->objectsWith("org.bluez.Adapter1"))
    if (variantBool(bluetooth_->property(adapter, "org.bluez.Adapter1", "Powered"), false))
      bluetoothBits |= BluetoothPoweredBit;
  for (const std::string& transport : bluetooth_->objectsWith("org.bluez.MediaTransport1"))
    if (variantString(bluetooth_->property(transport, "org.bluez.MediaTransport1", "State")) == "active")
      audio = 1;

  postIfChanged(StatusMessage::SignalStrength, signal);
  // Radio off outranks no modem: with the mobile switch off and no modem at all, RadioOffBit is
  // posted. The name goes along in each case and is empty when unknown.
  postIfChanged(StatusMessage::Operator,
                radioOff        ? RadioOffBit
                : modem.empty() ? OperatorNoModem
                                : 0,
                operatorName);
  postIfChanged(StatusMessage::WifiState, wifiEnabled ? WifiOnBit : 0);
  // State 60 or 70 counts as one connection, anything lower, such as the fallback 0, as none.
  postIfChanged(StatusMessage::ConnectionCount, nmState >= NmConnectedSite ? 1 : 0);
  postIfChanged(StatusMessage::BluetoothState, bluetoothBits);
  postIfChanged(StatusMessage::BluetoothProfile, audio);
  // feedbackd leaving leaves no ringer to show.
  postIfChanged(StatusMessage::RingerMode,
                ringer_ && ringer_->present()
                    ? ringerMode(variantString(ringer_->property(FeedbackdPath, Feedbackd, "Profile")))
                    : RingerModeNone);
}

}  // namespace kiv
